// Saved progress at start-up: the device key, the language choice, the version and the day,
// around the ledger's rows; and the writers of the rows.
#include "engine/core/Log.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/GameSettings.h"
#include "game/core/Modules.h"
#include "game/economy/Ledger.h"
#include "game/localisation/AllLanguages.h"
#include "game/online/GetCountryPlayer.h"
#include "game/persistence/SaveLoadData.h"

#include <algorithm>

namespace {

std::string DateText(const engine::LocalDateTime& t) {
    return std::to_string(t.day) + ";" + std::to_string(t.month) + ";" + std::to_string(t.year);
}

// The device's language wins while the player has chosen none and the game supports it; the
// saved one (read with the rows) otherwise.
void ChooseLanguage() {
    if (Modules::autoCheckLang == 1) {
        int index = AllLanguages::IndexOfShortCode(GetCountryPlayer::ToCountryCode(engine::DeviceLanguage::Current()));
        if (AllLanguages::Supported(index)) {
            Modules::indexLanguage = index;
            Modules::autoCheckLang = 0;
            Modules::SaveCheckLanguage();
            Modules::SaveSettingValue();
        }
    }
    AllLanguages::storedLanguage = Modules::indexLanguage;
    if (AllLanguages::languageForRun >= 0) Modules::indexLanguage = AllLanguages::languageForRun;
}

// The saved track position belongs to one layout of the track; a new version forgets it.
void CheckVersion() {
    if (Modules::versionTrackPosition == Modules::versionCode) return;
    Modules::versionTrackPosition = Modules::versionCode;
    Modules::SaveVersionCode();
    Ledger::ForgetTrackPosition();
}

void CheckNewDay() {
    const std::string today = DateText(engine::Clock::Current().Now());
    const bool sameDay = Modules::dayGoalsRenewed == today;
    Modules::newMissions = Modules::newChallenge = !sameDay;
    if (sameDay) return;
    Modules::dayGoalsRenewed = today;
    Modules::SaveOldDay();
    Modules::coinMaxInvite = 5000;
    Modules::SaveCheckInviteFB();
}

// Progress saved while the key came from the data folder's random id moves to the platform's
// key once; then that file is no longer needed, and copying the folder carries nothing over.
void AdoptPlatformKey() {
    const std::string& previous = engine::DeviceId::Previous();
    // A store in memory is not the one keyed by the file: keep the file for the launch that
    // opens the real one.
    if (previous.empty() || engine::PreferenceStore::Current()->inMemory()) return;
    const std::string oldKey = SaveLoadData::DeviceKey(previous, GameSettings::Current().initialCipherKey);
    int moved = 0;
    if (oldKey != SaveLoadData::khoaBiMat) {
        const std::optional<int> count = SaveLoadData::ChangeKey(oldKey, SaveLoadData::khoaBiMat);
        if (!count) return;  // nothing was kept; the next launch tries again
        moved = *count;
    }
    engine::DeviceId::ForgetPrevious();
    engine::Log::Write("Saved progress: the device key now comes from the platform; ", moved,
                       " protected values moved to it");
}

}  // namespace

void Modules::LoadDataSave() {
    if (!engine::PreferenceStore::Current()) {
        engine::Log::Line("Saved progress: no preference store; starting from the defaults");
        return;
    }
    AllLanguages::EnsureLoaded();
    SaveLoadData::khoaBiMat =
        SaveLoadData::DeviceKey(engine::DeviceId::Current(), GameSettings::Current().initialCipherKey);
    AdoptPlatformKey();
    Ledger::Load();
    CheckVersion();
    ChooseLanguage();
    if (fbName == "Null") fbName = AllLanguages::topNoName[AllLanguages::CurrentIndex()];
    CheckNewDay();
}

#define ZV_DEFINE_WRITER(name, field) \
    void Modules::name() { Ledger::Save(&field); }
ZV_MODULES_WRITERS(ZV_DEFINE_WRITER)
#undef ZV_DEFINE_WRITER

void Modules::SaveSettingValue() { Ledger::SaveSettings(); }

void Modules::SaveNewDateTime(std::string_view firstSave) { Ledger::Stamp(firstSave); }

engine::LocalDateTime Modules::LoadOldDateTime(std::string_view firstSave) { return Ledger::ReadStamp(firstSave); }
