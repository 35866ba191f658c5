/*
 * Checks that saved progress comes back after a launch and reads as empty or default when the
 * stored data does not fit the device key. Values pass through SaveLoadData into the current
 * preference store, and a relaunch resets the game's static state and loads it again from there.
 * Later fixtures put that store on disk, to change the machine under it or let several processes
 * bank into it. The key, store, clock, device id and language are shared by the whole process, so
 * the fixtures put them back when a test ends.
 */
#include "GameStateFixture.h"
#include "game/economy/Ledger.h"

#include "engine/platform/Clock.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/DeviceLanguage.h"
#include "game/localisation/AllLanguages.h"
#include "tests/TempFolder.h"
#include "tests/engine/EngineFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Five characters, the length DeviceKey takes from an identifier.
constexpr std::string_view kKey = "ab3Z9";
// SetMachine writes one of these two ids to the test's id file; changing from one to the other
// plays a move to another machine.
constexpr const char* kMachineA = "5e0c2a9d4b7f41e6a3d8c1b0f9e2a7d4";
constexpr const char* kMachineB = "0b9e8d7c6a5f4e3d2c1b0a9f8e7d6c5b";

}  // namespace

class ProtectedStoreTest : public GameStateTest {
protected:
    ProtectedStoreTest() { SaveLoadData::khoaBiMat = std::string(kKey); }
    // The key is static, so a test running later in this process would otherwise encipher with
    // this one.
    ~ProtectedStoreTest() override { SaveLoadData::khoaBiMat = GameSettings().initialCipherKey; }
};

// A protected save writes the plain text under the name and an enciphered copy under the name plus
// "mh". A protected load returns the text if the two agree and an empty string if not. For "Play
// 12" the cipher drops the space, so the copy comes out shorter and cannot match.
TEST_F(ProtectedStoreTest, ValuesReadBackOnlyWhileBothCopiesAgree) {
    struct Case {
        const char* value;
        const char* readBack;
    };
    const Case cases[] = {
        {"", ""},
        {"0123;abc-XYZ.9,/", "0123;abc-XYZ.9,/"},
        {"001;002;005", "001;002;005"},
        {"Play 12", ""},   // a space cannot be enciphered
        {"Zoë", ""},       // nor a letter outside A-Z
        {"-1235", "-1235"},
    };
    for (const Case& c : cases) {
        SaveLoadData::SaveData("Value", c.value, true);
        // The plain copy keeps the exact text, even where the protected load gives nothing.
        EXPECT_EQ(store->GetString("Value", "?"), c.value);
        EXPECT_EQ(SaveLoadData::LoadData("Value", true), c.readBack) << '"' << c.value << '"';
        EXPECT_EQ(SaveLoadData::LoadData("Value", false), c.value);
    }
}

TEST_F(ProtectedStoreTest, TamperingAndForeignDevicesReadAsEmpty) {
    SaveLoadData::SaveData("SaveCoin", "1500", true);
    ASSERT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1500");

    store->SetString("SaveCoin", "9500");  // the plain copy edited
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");

    // Saved again so that this step starts from two agreeing copies and tests one kind of damage.
    SaveLoadData::SaveData("SaveCoin", "1500", true);
    store->DeleteKey("SaveCoinmh");  // the enciphered copy gone
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");

    SaveLoadData::SaveData("SaveCoin", "1500", true);
    // The copies are untouched here; under another key the enciphered one no longer yields 1500.
    SaveLoadData::khoaBiMat = "zz9q1";  // another device
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
    SaveLoadData::khoaBiMat = std::string(kKey);

    SaveLoadData::DeleteVar("SaveCoin");
    EXPECT_FALSE(store->HasKey("SaveCoin"));
    EXPECT_FALSE(store->HasKey("SaveCoinmh"));
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
}

TEST(Cipher, ShiftsEachPositionByTheRepeatedKey) {
    const std::string_view abc = SaveLoadData::kAlphabet;
    // Shifts wrap at this length, so a change to the alphabet changes how stored values decipher.
    EXPECT_EQ(abc.size(), 67u);
    EXPECT_EQ(SaveLoadData::banKyTu.size(), 67u);
    // Key "12": shifts 1, 2, 1, 2 …
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("00000", "12"), (std::vector<int>{1, 2, 1, 2, 1}));
    // '0' is at position 0, so the enciphered text spells out the shifts themselves.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("00000", "12"), "12121");
    // Wrapping past the end of the alphabet.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("/", "2"), "1");
    // '/' is last, at position 66: 66 + 2 = 68 wraps to 1 when enciphering, and 1 - 2 = -1 wraps
    // back to 66 here.
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere("1", "2"), "/");
    // A key shorter than the text is cut, characters outside the alphabet pack the shifts forward.
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("00", "345"), (std::vector<int>{3, 4}));
    // Over four places the key repeats as a, space, b, a. The space gives no shift, so 10, 11, 10
    // move up and the last place stays 0.
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("0000", "a b"), (std::vector<int>{10, 11, 10, 0}));
    // Dropped characters make the text shorter.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("a b", "0"), "ab");

    const std::string text = "Name;001,002/Room-7.x";
    // Keys of five, one and eight characters against a text of 21, so the longer ones break off in
    // the middle of a repeat.
    for (std::string key : {"q7m2x", "A", "3f9c0e1d"})
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(text, key), key), text) << key;
}

// An identifier gives its first five characters. "Null" or an empty one gives the whole initial
// key, which is not cut to five.
TEST(Cipher, DeviceKeyIsTheIdentifierPrefixOrTheInitialKey) {
    EXPECT_EQ(SaveLoadData::DeviceKey("3f9c0e1d2b", "q7m2xk"), "3f9c0");
    EXPECT_EQ(SaveLoadData::DeviceKey("Null", "q7m2xk"), "q7m2xk");
    EXPECT_EQ(SaveLoadData::DeviceKey("", "q7m2xk"), "q7m2xk");
}

// Saved progress read at launch, with a fixed clock, device and language.
class SavedProgressTest : public GameStateTest {
protected:
    SavedProgressTest() {
        engine::Clock::Install(&clock);
        engine::DeviceId::SetCurrent("c0ffee42aa");
        SaveLoadData::khoaBiMat = "c0ffe";  // values saved before the first load use the device key too
        engine::DeviceLanguage::Override("English");
        // Some tests compare with the language tables directly, so these must be filled before the
        // test body runs.
        AllLanguages::EnsureLoaded();
    }
    ~SavedProgressTest() override {
        // The clock was installed by address and is a member of this fixture, so it has to be
        // taken out before members are destroyed.
        engine::Clock::Install(nullptr);
        engine::DeviceId::SetCurrent(engine::DeviceId::kUnavailable);
        engine::DeviceLanguage::Override("");
        SaveLoadData::khoaBiMat = GameSettings().initialCipherKey;
    }
    // The next launch: the game state starts over, the store stays.
    void Relaunch() {
        // Must come before the load: values left in memory could otherwise pass for values read
        // from the store.
        Modules::RestoreInitialValues();
        Modules::LoadDataSave();
    }

    // The fields run year, month, day, hour, minute, second.
    engine::ManualClock clock{{2026, 12, 23, 9, 30, 0}};
};

TEST_F(SavedProgressTest, FirstLaunchGivesTheDefaults) {
    Modules::LoadDataSave();
    // The first five characters of the device id set in the constructor.
    EXPECT_EQ(SaveLoadData::khoaBiMat, "c0ffe");
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_EQ(Modules::totalScore, 100.0f);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::listHeroUnlock, StringList{"001"});
    EXPECT_EQ(Modules::listSkisUnlock, StringList{"001"});
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::autoCheckLang, 1);  // English devices map to "US", which is no language code
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(Modules::gameGuide, "YES");
    EXPECT_EQ(Modules::fbName, "No name");
    EXPECT_TRUE(Modules::newMissions);
    // Searching backwards from position 0 can match at the start alone, so this checks the prefix
    // and leaves the number after it open.
    EXPECT_EQ(Modules::namePlayOnline.rfind("Play", 0), 0u);
    EXPECT_EQ(Modules::nameRoomOnline.rfind("Room", 0), 0u);
    EXPECT_EQ(Modules::bonusFirst + Modules::bonusWin + Modules::totalWin, 0);
}

TEST_F(SavedProgressTest, ValuesWrittenByTheGameSurviveALaunch) {
    Modules::LoadDataSave();
    Modules::totalCoin = 1234;
    // The best score is stored in whole points, so 2048.6 comes back as 2049.
    Modules::totalScore = 2048.6f;
    Modules::listHeroUnlock = {"001", "004"};
    Modules::codeSkisUse = "007";
    Modules::bonusFirst = 1;
    Modules::totalWin = 12;
    Modules::valueSensitivity = 75;
    Modules::indexLanguage = 7;
    Ledger::Save(&Modules::totalCoin);
    Ledger::Save(&Modules::totalScore);
    Modules::SaveListHeroUnlock();
    Modules::SaveSkisHero();
    Modules::SaveBonusWinFirst();
    Modules::SaveSettingValue();
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 1234);
    EXPECT_EQ(Modules::totalScore, 2049.0f);
    EXPECT_EQ(Modules::listHeroUnlock, (StringList{"001", "004"}));
    EXPECT_EQ(Modules::codeSkisUse, "007");
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::totalWin, 12);
    EXPECT_EQ(Modules::valueSensitivity, 75);
    EXPECT_EQ(Modules::indexLanguage, 7);
    // The language is stored by its short code and turned back into an index on loading: 7 is
    // "JP".
    EXPECT_EQ(Saved("SaveSetLanguage"), "JP");
}

TEST_F(SavedProgressTest, NewDayRenewsMissionsAndTheInviteAllowance) {
    Modules::LoadDataSave();
    Modules::coinMaxInvite = 1200;
    Modules::SaveCheckInviteFB();

    // The first load has already recorded 23 December, so a launch later that day finds nothing
    // new and keeps the 1200 left of the allowance.
    clock.Set({2026, 12, 23, 23, 59, 0});  // same day
    Relaunch();
    EXPECT_FALSE(Modules::newMissions);
    EXPECT_FALSE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 1200);

    // Just two minutes after the last launch, but on another date: the calendar day decides, not
    // the time elapsed.
    clock.Set({2026, 12, 24, 0, 1, 0});
    Relaunch();
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    // The day is stored as day;month;year, and the renewed allowance is written back too, not just
    // held in memory.
    EXPECT_EQ(Saved("SaveOldDay"), "24;12;2026");
    EXPECT_EQ(Saved("SaveCheckInviteFB"), "5000");
}

TEST_F(SavedProgressTest, ABestScoreAtTheTopOfTheIntRangeSavesBack) {
    // 2147483647 rounds up to 2^31 in single precision, which no int holds.
    for (const char* saved : {"2147483647", "2147483600"}) {
        SCOPED_TRACE(saved);
        SaveLoadData::SaveData("SaveScore", saved, true);
        Relaunch();
        EXPECT_EQ(Modules::totalScore, 2147483520.0f);
        // Saving converts the float back to an int, which would overflow had the load let 2^31
        // through.
        Ledger::Save(&Modules::totalScore);
        EXPECT_EQ(Saved("SaveScore"), "2147483520");
    }
    // The largest value allowed is itself left as it is.
    SaveLoadData::SaveData("SaveScore", "2147483520", true);
    Relaunch();
    EXPECT_EQ(Modules::totalScore, 2147483520.0f);
}

TEST_F(SavedProgressTest, TrackPointsKeepTheirSignAndANewVersionForgetsThePosition) {
    Modules::LoadDataSave();
    // Points are stored as rounded thousandths: -1.2346 becomes -1234.6, is written as -1235 and
    // reads back as -1.235.
    Modules::pointRunTerrain = -1.2346f;
    Modules::pointHeroTerrain = 3.5f;
    Modules::indexTypeTerrain = 2;
    Modules::indexRunTerrain = 9;
    Modules::listCodeTerrain = "4;5;6";
    for (auto writer : {Modules::SavePointRunTerrain, Modules::SavePointHeroTerrain, Modules::SaveIndexTypeTerrain,
                        Modules::SaveIndexRunTerrain, Modules::SaveCodeRunTerrain})
        writer();
    EXPECT_EQ(Saved("SavePointRunTerrain"), "-1235");
    Relaunch();
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -1.235f);
    EXPECT_EQ(Modules::indexRunTerrain, 9);
    EXPECT_EQ(Modules::listCodeTerrain, "4;5;6");
    // A stored point past what an int holds is damage: it reads as the default.
    for (const char* text : {"-2147483648", "2147483648"}) {
        SCOPED_TRACE(text);
        SaveLoadData::SaveData("SavePointRunTerrain", text, true);
        Relaunch();
        EXPECT_EQ(Modules::pointRunTerrain, 0.0f);
    }

    // Makes the store look as if version 1 had written it. The load then records version 2 and
    // clears the track's type, index, point and code list.
    store->SetInt("SaveVersionCode", 1);
    store->Flush();
    Relaunch();
    EXPECT_EQ(store->GetInt("SaveVersionCode", 0), 2);
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_EQ(Modules::pointRunTerrain, 0.0f);
    EXPECT_EQ(Modules::listCodeTerrain, "");
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 3.5f);  // the runner's height is kept
}

TEST_F(SavedProgressTest, DeviceLanguageChoosesTheGameLanguageOnce) {
    struct Case {
        const char* device;
        const char* stored;  // "SaveSetLanguage", or null
        int index;
        // 0 once the device language has settled the choice, 1 while that is still pending.
        int autoCheck;
    };
    // A supported device language wins over the stored code while the choice is pending, so
    // Vietnamese gives 10 despite "FR". With no match for the device, the stored code decides
    // ("FR" is 2), and an unknown code such as "XX" falls back to 0.
    const Case cases[] = {
        {"Russian", nullptr, 1, 0}, {"Vietnamese", "FR", 10, 0}, {"Arabic", nullptr, 6, 0},
        {"English", "FR", 2, 1},    {"Klingon", nullptr, 0, 1},  {"Unknown", "XX", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Without this, the "0" a case leaves in "SaveCheckLanguage" would make the next case look
        // already settled.
        store->DeleteAll();
        Modules::RestoreInitialValues();
        if (c.stored) SaveLoadData::SaveData("SaveSetLanguage", c.stored, true);
        engine::DeviceLanguage::Override(c.device);
        Modules::LoadDataSave();
        EXPECT_EQ(Modules::indexLanguage, c.index);
        EXPECT_EQ(Modules::autoCheckLang, c.autoCheck);
        // A pending choice writes nothing, so the next launch tries again.
        EXPECT_EQ(Saved("SaveCheckLanguage"), c.autoCheck == 0 ? "0" : "");
    }
    // Once chosen, the device language no longer matters.
    store->DeleteAll();
    engine::DeviceLanguage::Override("Russian");
    Relaunch();
    engine::DeviceLanguage::Override("Japanese");
    Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 1);
    // The default player name follows the chosen language, here index 1.
    EXPECT_EQ(Modules::fbName, AllLanguages::topNoName[1]);
}

TEST_F(SavedProgressTest, LateAutomaticLanguageChoiceKeepsThePlayersSettings) {
    // An unsupported device language leaves the automatic choice pending.
    store->DeleteAll();
    Relaunch();
    ASSERT_EQ(Modules::autoCheckLang, 1);
    Modules::volumeBackground = 0;
    Modules::valueSensitivity = 20;
    Modules::curvedWorld = 0;
    Modules::SaveSettingValue();
    // The device now reports a supported language, so the choice is made on a launch that already
    // has saved settings. Recording the language must not write default settings over them.
    engine::DeviceLanguage::Override("Russian");
    Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 1);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::valueSensitivity, 20);
    EXPECT_EQ(Modules::curvedWorld, 0);
    // Looks in the store as well, since memory could be right while the saved value had been
    // overwritten.
    EXPECT_EQ(Saved("SaveSensitivity"), "20");
    EXPECT_EQ(Saved("SaveSetLanguage"), AllLanguages::listLangShort[1]);
}

TEST_F(SavedProgressTest, OnlineNamesWithSpacesAreReplaced) {
    // The space is lost in enciphering, so the two copies disagree and the name loads as empty. A
    // new name is then made up.
    SaveLoadData::SaveData("NetworkNamePlay", "Ace Runner", true);
    SaveLoadData::SaveData("NetworkNameRoom", "Room42", true);
    Modules::LoadDataSave();
    EXPECT_NE(Modules::namePlayOnline, "AceRunner");
    EXPECT_EQ(Modules::namePlayOnline.rfind("Play", 0), 0u);
    // Skips the four letters of "Play" to reach the number.
    const int number = std::stoi(Modules::namePlayOnline.substr(4));
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 999);
    EXPECT_EQ(Modules::nameRoomOnline, "Room42");
}

// Parts of a date are stored under keys of their own, such as "GetKeyHour". A missing part is
// taken from the current time while the others keep their saved values.
TEST_F(SavedProgressTest, SavedDateTimesFallBackToNowPartByPart) {
    Modules::SaveNewDateTime("GetKey");
    clock.Set({2027, 2, 3, 4, 5, 6});
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (engine::LocalDateTime{2026, 12, 23, 9, 30, 0}));
    store->DeleteKey("GetKeyHour");
    // The hour comes from the clock's 04:05:06; the date, minute and second are still the saved
    // ones.
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (engine::LocalDateTime{2026, 12, 23, 4, 30, 0}));
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), clock.Now());
}

// Launches against a data folder on disk, the way start-up opens it, on a machine whose id the
// test sets (or that has none).
class DeviceKeyTest : public SavedProgressTest {
protected:
    // Makes the fixture's own store current again before the members go, so that no pointer to the
    // destroyed disk store stays behind.
    ~DeviceKeyTest() override { Close(); }

    // Works like one start of the game. The previous store is closed, the device id is settled,
    // then the store is opened and made current, and the load comes last because it needs both the
    // key from that id and the store. With platformId false the source yields nothing and the id
    // comes from the folder's "device-id" file.
    void Launch(const fs::path& dataDir, bool platformId = true) {
        Close();
        engine::DeviceId::LoadOrCreate(dataDir, platformId ? machine : NoPlatformId);
        disk = engine::PreferenceStore::Open(dataDir / "preferences.db");
        ASSERT_NE(disk, nullptr);
        engine::PreferenceStore::SetCurrent(disk.get());
        Relaunch();
    }
    void Close() {
        disk.reset();
        engine::PreferenceStore::SetCurrent(store.get());
    }
    // Replaces whatever id was there, so a test can call this again to change machines.
    void SetMachine(const char* id) { std::ofstream(etcFile, std::ios::trunc) << id << '\n'; }

    // Progress as the version before the platform id saved it: keyed by the folder's file.
    void SaveLegacyProgress() {
        // Without a platform id, the launch creates the "device-id" file whose id gives the key
        // for these values.
        Launch(data, false);
        Modules::totalCoin = 1234;
        Modules::listHeroUnlock = {"001", "004"};
        Modules::totalKey = 7;
        Ledger::Save(&Modules::totalCoin);
        Modules::SaveListHeroUnlock();
        Ledger::Save(&Modules::totalKey);
        disk->SetString("SaveKey", "99");  // edited by hand: must stay unreadable
        disk->Flush();
        Close();
        ASSERT_TRUE(fs::exists(data / "device-id"));
    }

    static std::optional<std::string> NoPlatformId() { return std::nullopt; }

    // Must stay ahead of the paths below, which are built from it in order of declaration.
    TempFolder temp{"zv-device-key"};
    const fs::path data = temp.path() / "data";
    const fs::path etcFile = temp.path() / "machine-id";
    // Built before the id file exists: the file is read when the source is called, so SetMachine
    // takes effect at the next Launch.
    const engine::DeviceId::PlatformSource machine = engine::DeviceId::MachineIdFiles({etcFile});
    std::unique_ptr<engine::PreferenceStore> disk;
};

TEST_F(DeviceKeyTest, ACopiedDataFolderCarriesNoProgressToAnotherMachine) {
    SetMachine(kMachineA);
    Launch(data);
    Modules::totalCoin = 1500;
    Ledger::Save(&Modules::totalCoin);
    // Another folder on the same machine, launched to learn which id it gets.
    Launch(temp.path() / "fresh");
    const std::string freshId = engine::DeviceId::Current();
    Launch(data);
    EXPECT_EQ(engine::DeviceId::Current(), freshId);  // the id is the machine's, not the folder's
    EXPECT_EQ(Modules::totalCoin, 1500);
    // Closes the store first, so the folder is copied with no open store on it.
    Close();

    const fs::path copy = temp.path() / "copy";
    fs::copy(data, copy, fs::copy_options::recursive);
    Launch(copy);
    EXPECT_EQ(Modules::totalCoin, 1500);  // a copy on the same machine is a backup

    SetMachine(kMachineB);
    // The files are the same, but the key now comes from the other machine's id, so the enciphered
    // coins no longer match the plain ones.
    Launch(copy);
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Saved("SaveCoin"), "");
}

TEST_F(DeviceKeyTest, DeletingTheDeviceIdFileResetsProgressOnlyWithoutAPlatformId) {
    SetMachine(kMachineA);
    for (bool platformId : {true, false}) {
        SCOPED_TRACE(platformId ? "machine id" : "no machine id");
        fs::remove_all(data);
        Launch(data, platformId);
        Modules::totalCoin = 800;
        Ledger::Save(&Modules::totalCoin);
        // Shows that an ordinary relaunch keeps the coins, so a later 0 can be put down to the
        // deleted file.
        Launch(data, platformId);
        ASSERT_EQ(Modules::totalCoin, 800);
        Close();
        // With no such file, remove just returns false.
        fs::remove(data / "device-id");
        Launch(data, platformId);
        // Without a platform id a new one is made for the folder, and the old values do not open
        // under its key.
        EXPECT_EQ(Modules::totalCoin, platformId ? 800 : 0);
    }
}

TEST_F(DeviceKeyTest, ALegacyStoreKeepsItsProgressWhenThePlatformKeyTakesOver) {
    SaveLegacyProgress();
    std::string legacyId;
    // Read and copied before the launch below, which deletes the file once the values have moved
    // to the new key.
    std::ifstream(data / "device-id") >> legacyId;
    const fs::path backup = temp.path() / "device-id.backup";
    fs::copy_file(data / "device-id", backup);

    SetMachine(kMachineA);
    // Starts after the legacy progress is saved, so it captures just the lines logged from the
    // move on.
    zvtest::LogCapture log;
    Launch(data);
    EXPECT_EQ(Modules::totalCoin, 1234);
    EXPECT_EQ(Modules::listHeroUnlock, (StringList{"001", "004"}));
    EXPECT_EQ(Modules::totalKey, 0);  // an edited value is not made good by the move
    EXPECT_FALSE(fs::exists(data / "device-id"));
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) { return line.find("device key") != std::string::npos; }),
              1);

    // Under the new key, and no longer under the old one.
    EXPECT_EQ(SaveLoadData::khoaBiMat, SaveLoadData::DeviceKey(engine::DeviceId::Current(), "?"));
    EXPECT_EQ(Saved("SaveCoin"), "1234");
    // Puts the old key back by hand to show that the values were enciphered anew; the next Launch
    // sets the key from the device again.
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(legacyId, "?");
    EXPECT_EQ(Saved("SaveCoin"), "");

    Launch(data);
    EXPECT_EQ(Modules::totalCoin, 1234);
    EXPECT_EQ(log.lines().size(), 1u);  // once only

    // Cut short after the commit but before the file went: the move runs again harmlessly.
    Close();
    // The values are already under the new key here, so a repeated move must not blank them for
    // failing to open under the old one.
    fs::copy_file(backup, data / "device-id");
    Launch(data);
    EXPECT_EQ(Modules::totalCoin, 1234);
    EXPECT_EQ(Modules::listHeroUnlock, (StringList{"001", "004"}));
    EXPECT_FALSE(fs::exists(data / "device-id"));
}

TEST_F(DeviceKeyTest, AStoreInMemoryLeavesTheLegacyFileForTheRealStore) {
    SaveLegacyProgress();
    SetMachine(kMachineA);
    // The data folder's store could not be opened this launch.
    engine::DeviceId::LoadOrCreate(data, machine);
    // Runs on the fixture's own store, which Close made current. Deleting the file now would lose
    // the old key while the values in the folder still depend on it.
    Relaunch();
    EXPECT_TRUE(fs::exists(data / "device-id"));

    // With the real store open the move goes through, and the file can go.
    Launch(data);
    EXPECT_EQ(Modules::totalCoin, 1234);
    EXPECT_FALSE(fs::exists(data / "device-id"));
}

TEST_F(DeviceKeyTest, TheRawMachineIdIsStoredAndLoggedNowhere) {
    SaveLegacyProgress();
    SetMachine(kMachineA);
    zvtest::LogCapture log;
    Launch(data);
    Modules::namePlayOnline = "Play42";
    Modules::SaveNetworkNamePlay();
    Modules::SaveSettingValue();
    // Closed before the files are read, so the values saved above are on disk.
    Close();
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Takes the whole file as raw bytes, so an id inside the database would be found as well
        // as one in a text file.
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes.find(kMachineA), std::string::npos) << entry.path();
    }
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kMachineA), std::string::npos) << line;
}

// Stocks are saved as additions to what the store holds, so that copies of the game playing on
// one data folder keep each other's earnings.
class StockBankTest : public SavedProgressTest {
protected:
    StockBankTest() {
        // On disk rather than in memory, because several stores, also in other processes, have to
        // open the same data.
        disk = engine::PreferenceStore::Open(file);
        engine::PreferenceStore::SetCurrent(disk.get());
    }
    ~StockBankTest() override { engine::PreferenceStore::SetCurrent(store.get()); }

    // What another copy's bank leaves in the store.
    static void StoredBySomeoneElse(std::string_view key, int value) {
        // Writes straight to the store, past the Ledger, so the value this process holds does not
        // learn of it.
        SaveLoadData::SaveData(key, std::to_string(value), true);
    }

    TempFolder temp{"zv-bank"};
    const fs::path file = temp.path() / "preferences.db";
    std::unique_ptr<engine::PreferenceStore> disk;
};

TEST_F(StockBankTest, CopiesPlayingAtOnceBankEveryStockTheyChanged) {
    constexpr int kCopies = 4;
    constexpr int kRuns = 25;
    Relaunch();  // the folder as the first launch leaves it
    const int boardsBefore = Modules::totalSkis;
    std::vector<pid_t> copies;
    for (int copy = 0; copy < kCopies; ++copy) {
        copies.push_back(fork());
        // The parent goes on forking; what follows runs in the child until it exits.
        if (copies.back() != 0) continue;
        // A store in memory would share nothing with the others, so that ends the child with 3,
        // which the parent reports as a failure.
        auto own = engine::PreferenceStore::Open(file);
        if (!own || own->inMemory()) _exit(3);
        engine::PreferenceStore::SetCurrent(own.get());
        // Loads from the child's own store, giving the starting point its later changes are
        // measured from.
        Relaunch();
        for (int run = 0; run < kRuns; ++run) {
            Modules::coinPlayer = 10 * copy + run + 1;
            Modules::scorePlayer = static_cast<float>(1000 * copy + run);
            ++Modules::totalKey;   // picked up on the track
            ++Modules::totalSkis;
            // True for runs 0, 5, 10, 15 and 20. These stocks are saved in mid-run, so BankRun has
            // to add just what changed since and not count the run's pickup twice.
            if (run % 5 == 0) {    // a revive, and a board ridden, saved as they happen
                --Modules::totalKey;
                Ledger::Save(&Modules::totalKey);
                --Modules::totalSkis;
                --Modules::totalSkis;
                Ledger::Save(&Modules::totalSkis);
            }
            Modules::BankRun();
        }
        // Closed by hand, since _exit runs no destructors.
        own.reset();
        // Leaves without returning into the test framework, so the child neither runs the
        // fixture's clean-up nor goes on with the parent's tests.
        _exit(0);
    }
    for (pid_t pid : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    int coins = 0;
    for (int copy = 0; copy < kCopies; ++copy)
        for (int run = 0; run < kRuns; ++run) coins += 10 * copy + run + 1;
    // Rounds up: (25 + 4) / 5 = 5 revives a copy, 20 in all. That leaves 100 - 20 = 80 keys, and
    // boards grow by 100 - 40 = 60, as two go each time.
    const int revives = kCopies * ((kRuns + 4) / 5);
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, coins);
    EXPECT_EQ(Modules::totalKey, kCopies * kRuns - revives);
    EXPECT_EQ(Modules::totalSkis, boardsBefore + kCopies * kRuns - 2 * revives);
    // The highest score is the last run of the last copy: 3000 + 24 = 3024.
    EXPECT_EQ(Modules::totalScore, 1000.0f * (kCopies - 1) + kRuns - 1);
}

TEST_F(StockBankTest, ABankAddsThisCopysChangeToWhatTheStoreHoldsNow) {
    // (held at load, held now, stored by another copy meanwhile, stored after the bank)
    struct Row {
        const char* name;
        std::string_view key;
        int* held;
        void (*save)();
        int loaded, now, otherCopy, banked;
    };
    // The change held since loading is added to what is stored now: 250 - 100 = 150, and 700 + 150
    // = 850. A spend of 3 from a stored 1 stops at 0, and a gain of 3 on 8 stops at 10. A stock
    // already over its cap is not cut by a gain, while a spend still counts: 9 - 1 = 8.
    const Row rows[] = {
        {"coins add up", "SaveCoin", &Modules::totalCoin, [] { Ledger::Save(&Modules::totalCoin); }, 100, 250, 700, 850},
        {"a spend takes from the other copy's total", "SaveCoin", &Modules::totalCoin, [] { Ledger::Save(&Modules::totalCoin); }, 900, 100, 1000,
         200},
        {"a spend stops at zero", "SaveKey", &Modules::totalKey, [] { Ledger::Save(&Modules::totalKey); }, 5, 2, 1, 0},
        {"a gain stops at the cap", "SaveHeadStart", &Modules::totalHeadStart, [] { Ledger::Save(&Modules::totalHeadStart); }, 3, 6, 8, 10},
        {"a gain keeps what is above the cap", "SaveScoreBooster", &Modules::totalScoreBooster,
         [] { Ledger::Save(&Modules::totalScoreBooster); }, 2, 3, 9, 9},
        {"a spend goes below the cap from above it", "SaveScoreBooster", &Modules::totalScoreBooster,
         [] { Ledger::Save(&Modules::totalScoreBooster); }, 2, 1, 9, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StoredBySomeoneElse(row.key, row.loaded);
        Relaunch();
        ASSERT_EQ(*row.held, row.loaded);
        *row.held = row.now;
        // Has to fall between the load and the save, so that the store no longer holds what this
        // copy loaded.
        StoredBySomeoneElse(row.key, row.otherCopy);
        row.save();
        EXPECT_EQ(Saved(row.key), std::to_string(row.banked));
        EXPECT_EQ(*row.held, row.banked);  // this copy now holds the other's earnings too
    }
}

TEST_F(StockBankTest, TheBestScoreIsTheHigherOfTheRunsAndTheStoredOne) {
    struct Case {
        const char* name;
        float bestAtLoad, otherCopysBest, runScore;
        bool newBest;
        float bestAfter;
    };
    // A run counts as a new best if it beats the stored score too: 900 is above the 500 known at
    // load, but another copy has stored 1200.
    const Case cases[] = {
        {"the run beats both", 500, 800, 900.4f, true, 900.4f},
        {"another copy's best stays", 500, 1200, 900, false, 1200},
        {"no better than this copy knew", 500, 500, 400, false, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredBySomeoneElse("SaveScore", static_cast<int>(c.bestAtLoad));
        Relaunch();
        StoredBySomeoneElse("SaveScore", static_cast<int>(c.otherCopysBest));
        Modules::scorePlayer = c.runScore;
        EXPECT_EQ(Modules::BankRun(), c.newBest);
        EXPECT_EQ(Modules::totalScore, c.bestAfter);
        // Memory keeps the fraction, 900.4, while the store gets 900.
        EXPECT_EQ(Saved("SaveScore"), std::to_string(engine::Mathf::RoundToInt(c.bestAfter)));
    }
}

// The store keeps whole points: the first best it keeps is still this run's, not a rounded
// one that looks like another copy's.
TEST_F(StockBankTest, TheFirstBestEverKeptIsTheRunsOwn) {
    Relaunch();
    ASSERT_EQ(Saved("SaveScore"), "");
    Modules::scorePlayer = 900.6f;
    EXPECT_TRUE(Modules::BankRun());
    // The stored 901 is above 900.6, so taking the higher of the two after writing would replace
    // the run's own score.
    EXPECT_EQ(Modules::totalScore, 900.6f);
    EXPECT_EQ(Saved("SaveScore"), "901");
}

// Another copy holding the write lock past the wait: nothing is lost, the next bank takes it.
TEST_F(StockBankTest, AChangeTheStoreCouldNotTakeWaitsForTheNextBank) {
    Relaunch();
    auto otherCopy = engine::PreferenceStore::Open(file);
    ASSERT_NE(otherCopy, nullptr);
    otherCopy->SetString("SomethingElse", "being written");  // holds the lock until it flushes
    Modules::coinPlayer = 40;
    Modules::BankRun();
    EXPECT_EQ(Modules::totalCoin, 40);
    otherCopy->Flush();
    // The failed bank is not written later by itself: with the lock gone, there are still no coins
    // in the store.
    EXPECT_EQ(Saved("SaveCoin"), "");
    Modules::coinPlayer = 2;
    Modules::BankRun();
    // The 40 coins still count as unsaved, so this bank adds 40 + 2.
    EXPECT_EQ(Saved("SaveCoin"), "42");
}
