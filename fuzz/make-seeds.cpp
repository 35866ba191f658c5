// Writes the seeds of the preference-store and saved-values targets with the game's own
// saving code, so the fuzzers start from files the game really writes:
//   fuzz-make-seeds fuzz/corpus
#include "engine/core/Random.h"
#include "engine/core/TextFile.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/GameSettings.h"
#include "game/core/Modules.h"
#include "game/localisation/AllLanguages.h"
#include "game/persistence/SaveLoadData.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the game's saving code against a store in the scratch folder and turns the outcome into
// seeds for two targets. One gets the entries as text lines, the other the raw store file with its
// WAL. The Modules calls share static state and take no store, so main() installs the current
// store before them and keeps a fixed order: first launch, some runs, close, reopen, one more
// save. A file that cannot be read counts as empty.
std::string ReadFile(const fs::path& file) { return engine::ReadTextFile(file).value_or(""); }

// One test after the write also covers a failed open, which leaves the stream in a failed state.
// The folder must exist already, as ofstream creates none.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::exit(1);
    }
    std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
}

// The preference-store input shape: length of the store file, the file, then its WAL.
std::string StoreInput(const std::string& store, const std::string& wal) {
    // The length goes out low byte first: 300 is 0x12c and becomes 2c 01 00 00. The WAL needs no
    // length, since it is whatever follows the store bytes.
    const auto n = static_cast<std::uint32_t>(store.size());
    std::string input{static_cast<char>(n & 0xff), static_cast<char>(n >> 8 & 0xff), static_cast<char>(n >> 16 & 0xff),
                      static_cast<char>(n >> 24 & 0xff)};
    return input + store + wal;
}

// The saved-values input shape: protected values as KEY=VALUE, integers as KEY#N.
std::string SavedLines(const engine::PreferenceStore& store, const std::string& language) {
    std::string lines = "@language " + language + "\n";
    for (const std::string& key : store.Keys()) {
        // With both "X" and "Xmh" in the store, only "X" is listed: replaying it as a protected
        // value writes both copies again. An "mh" key without its partner is kept as an entry of
        // its own.
        if (key.ends_with("mh") && store.HasKey(key.substr(0, key.size() - 2))) continue;
        if (auto text = store.GetString(key)) {
            // LoadData is given no store, so the one passed to this function has to be the
            // installed one. An empty answer marks the entry as plain text.
            const bool isProtected = !SaveLoadData::LoadData(key, true).empty();
            lines += key + (isProtected ? "=" : "~") + *text + "\n";
        } else {
            lines += key + "#" + std::to_string(store.GetInt(key)) + "\n";
        }
    }
    return lines;
}

// A first launch, then a player some runs in.
void PlayAWhile() {
    Modules::totalCoin = 18250;
    Modules::totalKey = 7;
    Modules::totalScore = 48213.0f;
    Modules::levelUpgradeRocket = 3;
    Modules::listHeroUnlock = {"001", "004", "006"};
    Modules::codeHeroUse = "004";
    Modules::pointRunTerrain = -1.234f;
    Modules::pointHeroTerrain = 87.5f;
    Modules::indexLanguage = 7;
    Modules::bonusFirst = 1;
    Modules::totalWin = 12;
    // The savers without an argument write the Modules fields, so the assignments above have to
    // come first.
    Modules::SaveCoin();
    Modules::SaveKey();
    Modules::SaveScore();
    Modules::SaveLevelRocket();
    Modules::SaveListHeroUnlock();
    Modules::SaveBodyHero();
    Modules::SavePointRunTerrain();
    Modules::SavePointHeroTerrain();
    Modules::SaveBonusWinFirst();
    Modules::SaveSettingValue();
    Modules::SaveNewDateTime("FirstSave");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    fuzz::QuietLog();
    const fs::path corpus = argv[1];
    fs::create_directories(corpus / "preference-store");
    fs::create_directories(corpus / "saved-values");

    // Time, device id, language and random state are pinned before anything is loaded or saved, so
    // they do not vary with the machine or the run. The saved-values target installs the same time
    // and id.
    const engine::ManualClock clock{{2026, 12, 23, 9, 30, 0}};
    engine::Clock::Install(&clock);
    engine::DeviceId::SetCurrent("3f9a0c2be41d8a7765c0d1e2f3a4b5c6");
    engine::DeviceLanguage::Override("English");
    engine::Random::InitState(1);
    AllLanguages::EnsureLoaded();

    const fs::path file = fuzz::ScratchFolder() / "preferences.db";
    {
        auto store = engine::PreferenceStore::Open(file);
        engine::PreferenceStore::SetCurrent(store.get());
        Modules::RestoreInitialValues();
        Modules::LoadDataSave();
        // This has to be written before PlayAWhile() changes the same store.
        WriteFile(corpus / "saved-values" / "first-launch.txt", SavedLines(*store, "English"));
        PlayAWhile();
        WriteFile(corpus / "saved-values" / "some-runs.txt", SavedLines(*store, "Japanese"));
        // The current store is a raw pointer, so it is cleared before the closing brace destroys
        // the store. The read after the block relies on that closing.
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    // Closed, the WAL is folded into the file and removed.
    WriteFile(corpus / "preference-store" / "some-runs-closed.bin", StoreInput(ReadFile(file), ""));
    {
        // The next launch's first save is still in the WAL while the store is open.
        auto store = engine::PreferenceStore::Open(file);
        engine::PreferenceStore::SetCurrent(store.get());
        Modules::totalCoin = 18300;
        Modules::SaveCoin();
        WriteFile(corpus / "preference-store" / "one-save-in-wal.bin",
                  StoreInput(ReadFile(file), ReadFile(file.string() + "-wal")));
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    // The seed is four zero bytes, the shortest input the target accepts: it writes an empty store
    // file and no WAL.
    WriteFile(corpus / "preference-store" / "new-empty-file.bin", StoreInput("", ""));
    return 0;
}
