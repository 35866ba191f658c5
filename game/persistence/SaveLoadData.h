#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Saved values that read back as empty when edited by hand or copied from another device.
// Each value V under key K is kept twice in the preference store: K holds V, and K + "mh"
// holds V enciphered with a Vigenère shift over the alphabet below, keyed by the device.
// Both copies are written in one transaction; a read returns V only when they agree.
class SaveLoadData {
public:
    // The cipher alphabet, 67 characters in this fixed order: the digits, the lowercase
    // letters, the uppercase letters, then ";", "-", ".", ",", "/". Changing the order makes
    // every saved value unreadable.
    static constexpr std::string_view kAlphabet =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";
    static const std::vector<std::string> banKyTu;  // the alphabet as one-character strings

    // The cipher key: the configured initial key until start-up sets the device key.
    static std::string khoaBiMat;

    static void SaveData(std::string_view varName, std::string_view data, bool MaHoa);
    // Writes as SaveData does but leaves the store's batch open, for a caller that commits the
    // value together with others (inside PreferenceStore::Transact).
    static void Stage(std::string_view varName, std::string_view data, bool MaHoa);
    static std::string LoadData(std::string_view varName, bool MaHoa);
    // A protected value, or `fallback` when it is missing, edited or foreign.
    static std::string LoadOr(std::string_view varName, std::string_view fallback);
    static void DeleteVar(std::string_view varName);
    static void DeleteAllVar(std::string_view varName);
    // Re-enciphers, in one transaction, every value that reads back under `oldKey` so that it
    // reads back under `newKey`. Values that do not (edited, or moved already) stay as they are,
    // so running it twice is harmless. The number moved; none when the store kept nothing.
    static std::optional<int> ChangeKey(std::string_view oldKey, std::string_view newKey);

    static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
    static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);
    static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);

    // The key for a device: the first five characters of its identifier, or `fallback` (the
    // initial key) when the identifier is shorter than that (such as "Null").
    static std::string DeviceKey(std::string_view deviceId, std::string_view fallback);
};
