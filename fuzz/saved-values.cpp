// Saved progress through the load at start-up: a store filled from the input, then
// Modules::LoadDataSave(), the saves the game makes afterwards and the next launch's load.
//
// One entry per input line:  KEY=VALUE  a protected value (both copies, as the game saves it)
//                            KEY~VALUE  a plain string entry only (edited or half-written)
//                            KEY#NUMBER an integer entry
//                            @language NAME  the device language of this launch
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/GameSettings.h"
#include "game/core/Modules.h"
#include "game/economy/Ledger.h"
#include "game/localisation/AllLanguages.h"
#include "game/persistence/SaveLoadData.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

engine::PreferenceStore* gStore = nullptr;
const engine::ManualClock gClock{{2026, 12, 23, 9, 30, 0}};

void Fill(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with("@language ")) {
            engine::DeviceLanguage::Override(std::string(line.substr(10)));
            continue;
        }
        const std::size_t mark = line.find_first_of("=~#");
        if (mark == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, mark), value = line.substr(mark + 1);
        switch (line[mark]) {
            case '=': SaveLoadData::SaveData(key, value, true); break;
            case '~': gStore->SetString(key, value); break;
            case '#': {
                int number = 0;
                std::from_chars(value.data(), value.data() + value.size(), number);
                gStore->SetInt(key, number);
                break;
            }
        }
    }
    gStore->Flush();
}

// Values that survive a save and the next load unchanged: counts below 2^24 are exact in the
// single precision they are saved through, and only non-negative numbers are written as digits.
struct Kept {
    int coin, key, skis, rocket;
    float score, runPoint, heroPoint;
    StringList heroes;
    std::string hero;
    int language;

    static Kept Now() {
        return {Modules::totalCoin, Modules::totalKey, Modules::totalSkis, Modules::levelUpgradeRocket,
                Modules::totalScore, Modules::pointRunTerrain, Modules::pointHeroTerrain, Modules::listHeroUnlock,
                Modules::codeHeroUse, Modules::indexLanguage};
    }
};

bool Exact(int count) { return count >= 0 && count < (1 << 24); }
bool ExactPoint(float point) { return std::fabs(point) < 1000.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gStore->DeleteAll();
    gStore->Flush();
    Modules::RestoreInitialValues();
    engine::Random::InitState(1);
    engine::DeviceLanguage::Override("English");
    SaveLoadData::khoaBiMat =
        SaveLoadData::DeviceKey(engine::DeviceId::Current(), GameSettings::Current().initialCipherKey);
    Fill(fuzz::AsText(data, size));

    Modules::LoadDataSave();
    fuzz::Check(Modules::indexLanguage >= 0 && Modules::indexLanguage < kLanguageCount, "a known language");
    fuzz::Check(!Modules::listHeroUnlock.empty() && !Modules::listSkisUnlock.empty(), "unlock lists are never empty");
    fuzz::Check(!Modules::codeHeroUse.empty() && !Modules::codeSkisUse.empty(), "a character and a board in use");
    fuzz::Check(Modules::fbName != "Null", "the player has a shown name");
    const Kept first = Kept::Now();

    // What the game does with the loaded values: missions and challenges, then saving them.
    Modules::ResetMissions();
    Modules::ResetChallenge();
    for (const Ledger::Row& row : Ledger::Rows()) Ledger::SaveRow(row);
    Modules::SaveSettingValue();

    // The next launch reads back what this one wrote.
    Modules::RestoreInitialValues();
    engine::Random::InitState(1);
    Modules::LoadDataSave();
    const Kept second = Kept::Now();
    if (Exact(first.coin)) fuzz::Check(second.coin == first.coin, "coins survive a launch");
    if (Exact(first.key)) fuzz::Check(second.key == first.key, "keys survive a launch");
    if (Exact(first.skis)) fuzz::Check(second.skis == first.skis, "hoverboards survive a launch");
    if (first.rocket >= 0) fuzz::Check(second.rocket == first.rocket, "upgrade levels survive a launch");
    if (first.score >= 0.0f && first.score < 16777216.0f)
        fuzz::Check(second.score == first.score, "the best score survives a launch");
    if (ExactPoint(first.runPoint)) fuzz::Check(second.runPoint == first.runPoint, "the track point survives a launch");
    if (ExactPoint(first.heroPoint))
        fuzz::Check(second.heroPoint == first.heroPoint, "the runner's point survives a launch");
    fuzz::Check(second.heroes == first.heroes, "unlocked characters survive a launch");
    fuzz::Check(second.hero == first.hero, "the character in use survives a launch");
    fuzz::Check(second.language == first.language, "the language survives a launch");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    AllLanguages::EnsureLoaded();
    static std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::OpenInMemory();
    fuzz::Check(store != nullptr, "an in-memory store opens");
    gStore = store.get();
    engine::PreferenceStore::SetCurrent(gStore);
    engine::DeviceId::SetCurrent("3f9a0c2be41d8a7765c0d1e2f3a4b5c6");
    engine::Clock::Install(&gClock);
    return 0;
}
