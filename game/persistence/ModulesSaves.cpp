// The saved-progress schema: every stored key, its text form and its default.
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/GameSettings.h"
#include "game/core/Modules.h"
#include "game/localisation/AllLanguages.h"
#include "game/online/GetCountryPlayer.h"
#include "game/persistence/SaveLoadData.h"
#include "game/persistence/StockBank.h"

#include <algorithm>

namespace {

void Save(std::string_view key, const std::string& text) { SaveLoadData::SaveData(key, text, true); }

std::string Read(std::string_view key, std::string_view fallback) { return SaveLoadData::LoadOr(key, fallback); }
int ReadInt(std::string_view key, std::string_view fallback) { return Modules::IntParseFast(Read(key, fallback)); }

// A track point in thousandths, "-" in front when negative.
std::string PointText(float point) { return std::to_string(engine::Mathf::RoundToInt(point * 1000.0f)); }
// The reverse of PointText. The sign is taken off before parsing and put back afterwards, so
// IntParseFast sees no dash: "-1250" is parsed as 1250 and returned as -1.25. Digits beyond the
// third decimal are lost on saving.
float ReadPoint(std::string_view key) {
    std::string text = Read(key, "0");
    const bool negative = text.starts_with("-");
    std::erase(text, '-');
    const int thousandths = Modules::IntParseFast(text);
    if (thousandths < 0) return 0.0f;  // wrapped past what a point can be: damaged, read as the default
    return static_cast<float>(negative ? -thousandths : thousandths) / 1000.0f;
}

// Puts the separator between items only, so {"001", "004"} becomes "001;004". An item must not
// contain ";" itself, or Split would return it as two.
std::string Join(const StringList& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ";" : "") + list[i];
    return out;
}
// Returns at least one part: text without a separator comes back whole, and "" gives a single
// empty string. Empty parts are kept, so positions stay meaningful for callers that index the
// result.
StringList Split(std::string_view text) {
    StringList parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(';', start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Numbers are not padded, so a given day has one spelling. CheckNewDay relies on this, as it
// compares the text and never parses it.
std::string DateText(const engine::LocalDateTime& t) {
    return std::to_string(t.day) + ";" + std::to_string(t.month) + ";" + std::to_string(t.year);
}

// Returns -1 for an unknown code. Callers must deal with that before indexing: Supported refuses
// it, and the saved language is raised to 0.
int ShortCodeIndex(std::string_view code) {
    const auto& codes = AllLanguages::listLangShort;
    auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}
void ChooseSavedLanguage();

// The range is checked before the list is read, so -1 and an index past the end of listSupport
// both count as unsupported.
bool Supported(int index) {
    return index >= 0 && index < static_cast<int>(AllLanguages::listSupport.size()) && AllLanguages::listSupport[index];
}

// The saved choice is noted in storedLanguage before languageForRun may replace the index.
// Swapping the two steps would record the language of this run as if it were the saved one.
void ChooseLanguage() {
    ChooseSavedLanguage();
    AllLanguages::storedLanguage = Modules::indexLanguage;
    if (AllLanguages::languageForRun >= 0) Modules::indexLanguage = AllLanguages::languageForRun;
}

// While autoCheckLang is 1, the device language is tried first. If supported, it is taken, the
// flag drops to 0 and both are saved, so later launches use the saved code. If not, the flag stays
// 1 and the device is asked again on the next launch, while this one falls back to the saved code.
void ChooseSavedLanguage() {
    Modules::autoCheckLang = ReadInt("SaveCheckLanguage", "1");
    if (Modules::autoCheckLang == 1) {
        int index = ShortCodeIndex(GetCountryPlayer::ToCountryCode(engine::DeviceLanguage::Current()));
        if (Supported(index)) {
            Modules::indexLanguage = index;
            Modules::autoCheckLang = 0;
            Modules::SaveCheckLanguage();
            Modules::SaveSettingValue();
            return;
        }
    }
    // An unknown saved code becomes index 0. If that language is not supported, the current index
    // is left alone, and only a negative one is raised to 0, so the index is never negative
    // afterwards.
    int index = std::max(ShortCodeIndex(Read("SaveSetLanguage", "EN")), 0);
    if (Supported(index)) Modules::indexLanguage = index;
    if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
}

// The saved track position belongs to one layout of the track; a new version forgets it.
void CheckVersion() {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    // An absent key reads as 0, so a first launch also counts as a version change unless
    // versionCode is 0.
    if (!store || store->GetInt("SaveVersionCode", 0) == Modules::versionCode) return;
    store->SetInt("SaveVersionCode", Modules::versionCode);
    store->Flush();
    for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
        SaveLoadData::DeleteVar(key);
}

// Any difference from the stored day counts as a new one, also a clock set back. Today's text is
// stored at once, so both flags are true for the first load of a day and false for later loads on
// it. The invite coins return to 5000 only on a new day.
void CheckNewDay() {
    const std::string today = DateText(engine::Clock::Current().Now());
    const bool sameDay = Read("SaveOldDay", "1;1;2000") == today;
    Modules::newMissions = Modules::newChallenge = !sameDay;
    if (sameDay) return;
    Save("SaveOldDay", today);
    Modules::coinMaxInvite = 5000;
    Modules::SaveCheckInviteFB();
}

// Spaces are removed before the empty test, so a name made only of spaces is replaced too, by
// something like "Play417". A generated name is only returned, not stored, so it may differ on the
// next launch until one of the SaveNetworkName methods is called.
std::string OnlineName(std::string_view key, std::string_view prefix) {
    std::string name = SaveLoadData::LoadData(key, true);
    std::erase(name, ' ');
    if (name.empty()) name = std::string(prefix) + std::to_string(engine::Random::Range(0, 1000));
    return name;
}

// Progress saved while the key came from the data folder's random id moves to the platform's
// key once; then that file is no longer needed, and copying the folder carries nothing over.
void AdoptPlatformKey() {
    // Expects khoaBiMat to be set for the current device and a store to exist; LoadDataSave
    // ensures both before the call.
    const std::string& previous = engine::DeviceId::Previous();
    // A store in memory is not the one keyed by the file: keep the file for the launch that
    // opens the real one.
    if (previous.empty() || engine::PreferenceStore::Current()->inMemory()) return;
    // Derived in the same way as the current key, with only the device id differing, so it matches
    // the key those values were saved under.
    const std::string oldKey = SaveLoadData::DeviceKey(previous, GameSettings::Current().initialCipherKey);
    int moved = 0;
    // Equal keys leave nothing to convert; the previous id is then simply forgotten, with 0
    // reported as moved.
    if (oldKey != SaveLoadData::khoaBiMat) {
        const std::optional<int> count = SaveLoadData::ChangeKey(oldKey, SaveLoadData::khoaBiMat);
        if (!count) return;  // nothing was kept; the next launch tries again
        moved = *count;
    }
    // Reached only when the keys are equal or ChangeKey has returned a count. Forgetting the id
    // earlier would lose what is needed to derive the old key on another try.
    engine::DeviceId::ForgetPrevious();
    engine::Log::Write("Saved progress: the device key now comes from the platform; ", moved,
                       " protected values moved to it");
}

}  // namespace

// Fills the fields of Modules from the store, each read with its own default, so a missing key
// needs no special case. The order matters: the key is prepared before the reads, the settings
// come before the language choice, and the version check comes before the track position. Without
// a store it returns early and the fields keep the values they had.
void Modules::LoadDataSave() {
    if (!engine::PreferenceStore::Current()) {
        engine::Log::Line("Saved progress: no preference store; starting from the defaults");
        return;
    }
    AllLanguages::EnsureLoaded();
    // Must precede the reads below as well as AdoptPlatformKey, which compares the old key with
    // this one and moves values to it.
    SaveLoadData::khoaBiMat =
        SaveLoadData::DeviceKey(engine::DeviceId::Current(), GameSettings::Current().initialCipherKey);
    AdoptPlatformKey();

    StockBank::Load();
    codeHeroUse = Read("SaveBodyHero", "001");
    codeSkisUse = Read("SaveSkisHero", "001");
    levelUpgradeRocket = ReadInt("SaveLevelRocket", "0");
    levelUpgradePower = ReadInt("SaveLevelPower", "0");
    levelUpgradeMagnet = ReadInt("SaveLevelMagnet", "0");
    levelUpgradeXPoint = ReadInt("SaveLevelXPoint", "0");
    levelUpgradeCable = ReadInt("SaveLevelCable", "0");
    levelUpgradeSkis = ReadInt("SaveLevelSkis", "0");
    listHeroUnlock = Split(Read("SaveHeroUnlock", "001"));
    listSkisUnlock = Split(Read("SaveSkisUnlock", "001"));
    bonusFacebook = Read("SaveBonusFacebook", "No");

    // The settings are read before the language choice, which saves them all.
    volumeBackground = ReadInt("SaveSetVolumeBG", "1");
    volumeAction = ReadInt("SaveSetVolumeAT", "1");
    reducedEffect = ReadInt("SaveReducedEffect", "0");
    valueSensitivity = ReadInt("SaveSensitivity", "60");
    countryEnemy = ReadInt("SaveCountryEnemy", "1");
    curvedWorld = ReadInt("SaveCurvedWorld", "1");

    ChooseLanguage();
    // Placed after ChooseLanguage because the replacement name is picked by language index. Only
    // the exact text "Null" is replaced; the new name is not saved here.
    if (fbName == "Null") fbName = AllLanguages::topNoName[AllLanguages::CurrentIndex()];

    clickRate = ReadInt("SaveRateGame", "0");
    coinMaxInvite = ReadInt("SaveCheckInviteFB", "5000");

    // Has to run before the next reads: after a version change it deletes their keys, so the
    // terrain indexes, the run point and the terrain codes come back as defaults.
    CheckVersion();
    indexTypeTerrain = ReadInt("SaveIndexTypeTerrain", "0");
    indexRunTerrain = ReadInt("SaveIndexRunTerrain", "0");
    pointRunTerrain = ReadPoint("SavePointRunTerrain");
    pointHeroTerrain = ReadPoint("SavePointHeroTerrain");
    listCodeTerrain = Read("SaveCodeRunTerrain", "");
    gameGuide = Read("SaveGameGuide", "YES");

    CheckNewDay();

    dataMissionsUse = Read("SaveDataMissions", "");
    dataChallengeUse = Read("SaveDataChallenge", "");
    dataMissionsOld = Read("SaveDataMissionsOld", "");
    dataChallengeOld = Read("SaveDataChallengeOld", "");

    namePlayOnline = OnlineName("NetworkNamePlay", "Play");
    nameRoomOnline = OnlineName("NetworkNameRoom", "Room");

    StringList wins = Split(Read("SaveBonusWinFirst", "0;0;0"));
    // Guarantees the three elements indexed below, whatever was stored: "2;1" gains an empty third
    // part, and a fourth part would be dropped.
    wins.resize(3);
    bonusFirst = IntParseFast(wins[0]);
    bonusWin = IntParseFast(wins[1]);
    totalWin = IntParseFast(wins[2]);
}

// Banks no stock and sets the flag that BankRun uses for a beaten score. The five methods after it
// do the opposite: each names one stock and leaves the flag false.
void Modules::SaveScore() { StockBank::Bank({}, true); }
void Modules::SaveCoin() { StockBank::Bank({StockBank::Stock::coins}, false); }
void Modules::SaveKey() { StockBank::Bank({StockBank::Stock::keys}, false); }
void Modules::SaveSkis() { StockBank::Bank({StockBank::Stock::boards}, false); }
void Modules::SaveHeadStart() { StockBank::Bank({StockBank::Stock::headStarts}, false); }
void Modules::SaveScoreBooster() { StockBank::Bank({StockBank::Stock::scoreBoosters}, false); }

// Adds the run's coins to the total and raises the best score, then banks every stock. coinPlayer
// is not reset here, so call this once per run; a second call would add the same coins again. With
// 100 coins and a best of 900, a run of 20 coins and 950 points gives 120 and 950. A score equal
// to the best does not count as beaten.
bool Modules::BankRun() {
    totalCoin += coinPlayer;
    const bool beaten = scorePlayer > totalScore;
    if (beaten) totalScore = scorePlayer;
    // The totals must be updated before this call, and totalScore is read again after it. If the
    // run set 950 but totalScore is 1000 once banking is done, BankRun returns false.
    StockBank::Bank(StockBank::kEveryStock, beaten);
    // Another copy may have kept a better one meanwhile.
    return beaten && totalScore == scorePlayer;
}

// From here to SaveBonusFacebook, each method writes one field under the key that loading reads it
// from. A change to a key or its text form must be made on both sides, or saved progress falls
// back to the default. Assigning a field stores nothing until its method is called.
void Modules::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
void Modules::SaveLevelRocket() { Save("SaveLevelRocket", std::to_string(levelUpgradeRocket)); }
void Modules::SaveLevelPower() { Save("SaveLevelPower", std::to_string(levelUpgradePower)); }
void Modules::SaveLevelMagnet() { Save("SaveLevelMagnet", std::to_string(levelUpgradeMagnet)); }
void Modules::SaveLevelXPoint() { Save("SaveLevelXPoint", std::to_string(levelUpgradeXPoint)); }
void Modules::SaveLevelCable() { Save("SaveLevelCable", std::to_string(levelUpgradeCable)); }
void Modules::SaveLevelSkis() { Save("SaveLevelSkis", std::to_string(levelUpgradeSkis)); }
// The list is saved whole, in its current order, so an unlock must be added to the list before
// this call.
void Modules::SaveListHeroUnlock() { Save("SaveHeroUnlock", Join(listHeroUnlock)); }
void Modules::SaveListSkisUnlock() { Save("SaveSkisUnlock", Join(listSkisUnlock)); }
void Modules::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
void Modules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void Modules::SaveRateGame() { Save("SaveRateGame", std::to_string(clickRate)); }
void Modules::SaveCheckLanguage() { Save("SaveCheckLanguage", std::to_string(autoCheckLang)); }
void Modules::SaveCheckInviteFB() { Save("SaveCheckInviteFB", std::to_string(coinMaxInvite)); }
void Modules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", std::to_string(indexTypeTerrain)); }
void Modules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", std::to_string(indexRunTerrain)); }
// Stored in whole thousandths: -0.75 becomes "-750".
void Modules::SavePointRunTerrain() { Save("SavePointRunTerrain", PointText(pointRunTerrain)); }
void Modules::SavePointHeroTerrain() { Save("SavePointHeroTerrain", PointText(pointHeroTerrain)); }
void Modules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void Modules::SaveNetworkNamePlay() { Save("NetworkNamePlay", namePlayOnline); }
void Modules::SaveNetworkNameRoom() { Save("NetworkNameRoom", nameRoomOnline); }
void Modules::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }
// The order is fixed by LoadDataSave, which reads the parts by position: values of 1, 4 and 27 are
// stored as "1;4;27".
void Modules::SaveBonusWinFirst() {
    Save("SaveBonusWinFirst", std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" + std::to_string(totalWin));
}

// Writes all the settings together, whichever one changed. The fields must therefore hold their
// loaded values before the first call, or defaults would overwrite what was saved.
void Modules::SaveSettingValue() {
    AllLanguages::EnsureLoaded();
    // The short code is stored rather than the index, so a saved choice still finds its language
    // if the table is reordered. The table has to be loaded before it is indexed, hence
    // EnsureLoaded above.
    Save("SaveSetLanguage", AllLanguages::listLangShort[static_cast<std::size_t>(AllLanguages::LanguageToSave())]);
    Save("SaveSetVolumeBG", std::to_string(volumeBackground));
    Save("SaveSetVolumeAT", std::to_string(volumeAction));
    Save("SaveReducedEffect", std::to_string(reducedEffect));
    Save("SaveSkyEffect", std::to_string(skyEffect));
    Save("SaveSensitivity", std::to_string(valueSensitivity));
    Save("SaveCountryEnemy", std::to_string(countryEnemy));
    Save("SaveCurvedWorld", std::to_string(curvedWorld));
}

// Stores the current local time as six integers, each key being the prefix plus the part's name.
// They go straight to the preference store, not through SaveLoadData, and are flushed once after
// the last. Distinct prefixes keep separate times; reusing one overwrites the earlier time.
void Modules::SaveNewDateTime(std::string_view firstSave) {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return;
    const engine::LocalDateTime now = engine::Clock::Current().Now();
    const std::string prefix(firstSave);
    store->SetInt(prefix + "Year", now.year);
    store->SetInt(prefix + "Month", now.month);
    store->SetInt(prefix + "Day", now.day);
    store->SetInt(prefix + "Hour", now.hour);
    store->SetInt(prefix + "Minute", now.minute);
    store->SetInt(prefix + "Second", now.second);
    store->Flush();
}

// Reads the keys written by SaveNewDateTime for the same prefix. A part that is missing keeps its
// value from the current time, so with nothing saved, or no store, the result is simply now. A
// caller measuring elapsed time then gets about zero and cannot tell this from a time saved a
// moment ago.
engine::LocalDateTime Modules::LoadOldDateTime(std::string_view firstSave) {
    engine::LocalDateTime t = engine::Clock::Current().Now();
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return t;
    const std::string prefix(firstSave);
    t.year = store->GetInt(prefix + "Year", t.year);
    t.month = store->GetInt(prefix + "Month", t.month);
    t.day = store->GetInt(prefix + "Day", t.day);
    t.hour = store->GetInt(prefix + "Hour", t.hour);
    t.minute = store->GetInt(prefix + "Minute", t.minute);
    t.second = store->GetInt(prefix + "Second", t.second);
    return t;
}
