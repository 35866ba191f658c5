/*
 * Keeps named strings in the preference store and, for protected ones, checks on reading that the
 * two stored copies agree. A write runs from SaveData through Stage, which adds the copy made by
 * MaHoaVigenere; a read runs through LoadData, which deciphers that copy and compares. Both use
 * the shared khoaBiMat, so a value must be read under the key it was written with. ChangeKey
 * converts the stored copies but leaves khoaBiMat alone, so its caller has to set that too.
 */
#include "game/persistence/SaveLoadData.h"

#include "engine/platform/PreferenceStore.h"
#include "game/core/GameSettings.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kAlphabetSize = static_cast<int>(SaveLoadData::kAlphabet.size());
// The count is also the modulus of every shift. The assertion catches a character added or lost,
// but not a change of order.
static_assert(kAlphabetSize == 67);

// Gives 0 for '0', 10 for 'a', 36 for 'A' and 66 for '/'. Test for -1 before using the result as a
// shift or an index.
int Position(char c) {
    std::size_t at = SaveLoadData::kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

constexpr std::string_view kCipherSuffix = "mh";

// K + "mh", kept in place for every key the game uses (all far shorter than the room): a save
// or a load allocates nothing for it.
class CipherCopyKey {
public:
    // A name of up to 62 characters fits beside the suffix; a longer one goes to long_. key_
    // points into this object's own storage, so use the object in place rather than copying it.
    explicit CipherCopyKey(std::string_view varName) {
        if (varName.size() + kCipherSuffix.size() <= room_.size()) {
            std::copy(varName.begin(), varName.end(), room_.begin());
            std::copy(kCipherSuffix.begin(), kCipherSuffix.end(), room_.begin() + static_cast<std::ptrdiff_t>(varName.size()));
            key_ = std::string_view(room_.data(), varName.size() + kCipherSuffix.size());
        } else {
            long_ = std::string(varName) + std::string(kCipherSuffix);
            key_ = long_;
        }
    }
    operator std::string_view() const { return key_; }

private:
    std::array<char, 64> room_{};
    std::string long_;
    std::string_view key_;
};

// The key's shift for each character of the text, as ViTriPhanTuKhoa lists them, one at a time:
// a save allocates nothing for them.
class KeyShifts {
public:
    KeyShifts(std::string_view key, std::size_t length) : key_(key), length_(length) {}
    // The next shift (0 once the key's characters outside the alphabet have run it short).
    int Next() {
        // At most length_ key characters are read in all, skipped ones included, which keeps the
        // shifts equal to ViTriPhanTuKhoa's list. The empty check also keeps the modulo from
        // dividing by zero.
        while (!key_.empty() && read_ < length_) {
            const int p = Position(key_[read_++ % key_.size()]);
            if (p >= 0) return p;
        }
        return 0;
    }

private:
    std::string_view key_;
    std::size_t length_;
    std::size_t read_ = 0;
};

std::string Shift(std::string_view text, std::string_view key, int direction) {
    KeyShifts shifts(key, text.size());
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A shift is used up even by a character that is then dropped. Such a text has a shorter
        // copy that cannot match in LoadData, so protected values must keep to the alphabet.
        const int shift = shifts.Next();
        int p = Position(text[i]);
        if (p < 0) continue;  // characters outside the alphabet are dropped
        int q = (p + direction * shift) % kAlphabetSize;
        // A C++ remainder keeps the sign of its dividend. With shift 10, '/' at 66 enciphers to 76
        // % 67 = 9; deciphering gives 9 - 10 = -1, and adding 67 restores 66.
        if (q < 0) q += kAlphabetSize;
        out += SaveLoadData::kAlphabet[static_cast<std::size_t>(q)];
    }
    return out;
}

std::vector<std::string> SplitAlphabet() {
    std::vector<std::string> letters;
    for (char c : SaveLoadData::kAlphabet) letters.emplace_back(1, c);
    return letters;
}

}  // namespace

const std::vector<std::string> SaveLoadData::banKyTu = SplitAlphabet();
std::string SaveLoadData::khoaBiMat = GameSettings().initialCipherKey;

// Valid key positions are packed to the front and the rest stay 0: four characters of text under
// the key "a b" give 10, 11, 10, 0, the space being skipped.
std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
    const std::size_t length = chuoi.size();
    std::vector<int> shifts(length, 0);
    if (khoa.empty()) return shifts;
    std::size_t j = 0;
    for (std::size_t i = 0; i < length; ++i) {
        int p = Position(khoa[i % khoa.size()]);  // the key stretched to the text's length
        if (p >= 0) shifts[j++] = p;
    }
    return shifts;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) { return Shift(banro, khoa, 1); }

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    return Shift(banma, khoa, -1);
}

void SaveLoadData::SaveData(std::string_view varName, std::string_view data, bool MaHoa) {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return;
    Stage(varName, data, MaHoa);
    store->Flush();  // both copies in one transaction
}

void SaveLoadData::Stage(std::string_view varName, std::string_view data, bool MaHoa) {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return;
    store->SetString(varName, data);
    // With MaHoa false an earlier enciphered copy stays as it was, so save and load a name with
    // the same setting.
    if (MaHoa) store->SetString(CipherCopyKey(varName), MaHoaVigenere(data, khoaBiMat));
}

std::string SaveLoadData::LoadData(std::string_view varName, bool MaHoa) {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return "";
    std::string plain = store->GetString(varName, "");
    if (!MaHoa) return plain;
    std::string copy = store->GetString(CipherCopyKey(varName), "");
    if (plain.empty() || copy.empty()) return "";
    return GiaiMaVigenere(copy, khoaBiMat) == plain ? plain : "";
}

std::string SaveLoadData::LoadOr(std::string_view varName, std::string_view fallback) {
    std::string value = LoadData(varName, true);
    return value.empty() ? std::string(fallback) : value;
}

void SaveLoadData::DeleteVar(std::string_view varName) {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return;
    store->DeleteKey(varName);
    store->DeleteKey(CipherCopyKey(varName));
    store->Flush();
}

// The name is ignored: the whole store is cleared, unprotected entries included.
void SaveLoadData::DeleteAllVar(std::string_view) {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return;
    store->DeleteAll();
    store->Flush();
}

std::optional<int> SaveLoadData::ChangeKey(std::string_view oldKey, std::string_view newKey) {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return std::nullopt;
    // The enciphered copies name the protected values; a key that only looks like one fails
    // the check below.
    int moved = 0;
    for (const std::string& key : store->Keys()) {
        if (!key.ends_with(kCipherSuffix)) continue;
        const std::string_view varName = std::string_view(key).substr(0, key.size() - kCipherSuffix.size());
        const std::optional<std::string> plain = store->GetString(varName);
        const std::optional<std::string> copy = store->GetString(key);
        // An empty plain value is skipped because LoadData would not return it under either key.
        if (!plain || !copy || plain->empty() || GiaiMaVigenere(*copy, oldKey) != *plain) continue;
        // The plain copy stays as it is; only its partner depends on the key.
        store->SetString(key, MaHoaVigenere(*plain, newKey));
        ++moved;
    }
    if (!store->Flush()) return std::nullopt;
    return moved;
}

std::string SaveLoadData::DeviceKey(std::string_view deviceId, std::string_view fallback) {
    if (deviceId.size() < 5) return std::string(fallback);
    return std::string(deviceId.substr(0, 5));
}
