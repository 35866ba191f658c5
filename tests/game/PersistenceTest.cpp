#include "GameStateFixture.h"

#include "engine/platform/Clock.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/DeviceLanguage.h"
#include "game/localisation/AllLanguages.h"

namespace {

constexpr std::string_view kKey = "ab3Z9";

}  // namespace

class ProtectedStoreTest : public GameStateTest {
protected:
    ProtectedStoreTest() { SaveLoadData::khoaBiMat = std::string(kKey); }
    ~ProtectedStoreTest() override { SaveLoadData::khoaBiMat = GameSettings().initialCipherKey; }
};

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

    SaveLoadData::SaveData("SaveCoin", "1500", true);
    store->DeleteKey("SaveCoinmh");  // the enciphered copy gone
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");

    SaveLoadData::SaveData("SaveCoin", "1500", true);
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
    EXPECT_EQ(abc.size(), 67u);
    EXPECT_EQ(SaveLoadData::banKyTu.size(), 67u);
    // Key "12": shifts 1, 2, 1, 2 …
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("00000", "12"), (std::vector<int>{1, 2, 1, 2, 1}));
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("00000", "12"), "12121");
    // Wrapping past the end of the alphabet.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("/", "2"), "1");
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere("1", "2"), "/");
    // A key shorter than the text is cut, characters outside the alphabet pack the shifts forward.
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("00", "345"), (std::vector<int>{3, 4}));
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("0000", "a b"), (std::vector<int>{10, 11, 10, 0}));
    // Dropped characters make the text shorter.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("a b", "0"), "ab");

    const std::string text = "Name;001,002/Room-7.x";
    for (std::string key : {"q7m2x", "A", "3f9c0e1d"})
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(text, key), key), text) << key;
}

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
        AllLanguages::EnsureLoaded();
    }
    ~SavedProgressTest() override {
        engine::Clock::Install(nullptr);
        engine::DeviceId::SetCurrent(engine::DeviceId::kUnavailable);
        engine::DeviceLanguage::Override("");
        SaveLoadData::khoaBiMat = GameSettings().initialCipherKey;
    }
    // The next launch: the game state starts over, the store stays.
    void Relaunch() {
        Modules::RestoreInitialValues();
        Modules::LoadDataSave();
    }

    engine::ManualClock clock{{2026, 12, 23, 9, 30, 0}};
};

TEST_F(SavedProgressTest, FirstLaunchGivesTheDefaults) {
    Modules::LoadDataSave();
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
    EXPECT_EQ(Modules::namePlayOnline.rfind("Play", 0), 0u);
    EXPECT_EQ(Modules::nameRoomOnline.rfind("Room", 0), 0u);
    EXPECT_EQ(Modules::bonusFirst + Modules::bonusWin + Modules::totalWin, 0);
}

TEST_F(SavedProgressTest, ValuesWrittenByTheGameSurviveALaunch) {
    Modules::LoadDataSave();
    Modules::totalCoin = 1234;
    Modules::totalScore = 2048.6f;
    Modules::listHeroUnlock = {"001", "004"};
    Modules::codeSkisUse = "007";
    Modules::bonusFirst = 1;
    Modules::totalWin = 12;
    Modules::valueSensitivity = 75;
    Modules::indexLanguage = 7;
    Modules::SaveCoin();
    Modules::SaveScore();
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
    EXPECT_EQ(Saved("SaveSetLanguage"), "JP");
}

TEST_F(SavedProgressTest, NewDayRenewsMissionsAndTheInviteAllowance) {
    Modules::LoadDataSave();
    Modules::coinMaxInvite = 1200;
    Modules::SaveCheckInviteFB();

    clock.Set({2026, 12, 23, 23, 59, 0});  // same day
    Relaunch();
    EXPECT_FALSE(Modules::newMissions);
    EXPECT_FALSE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 1200);

    clock.Set({2026, 12, 24, 0, 1, 0});
    Relaunch();
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_EQ(Saved("SaveOldDay"), "24;12;2026");
    EXPECT_EQ(Saved("SaveCheckInviteFB"), "5000");
}

TEST_F(SavedProgressTest, TrackPointsKeepTheirSignAndANewVersionForgetsThePosition) {
    Modules::LoadDataSave();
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
        int autoCheck;
    };
    const Case cases[] = {
        {"Russian", nullptr, 1, 0}, {"Vietnamese", "FR", 10, 0}, {"Arabic", nullptr, 6, 0},
        {"English", "FR", 2, 1},    {"Klingon", nullptr, 0, 1},  {"Unknown", "XX", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        store->DeleteAll();
        Modules::RestoreInitialValues();
        if (c.stored) SaveLoadData::SaveData("SaveSetLanguage", c.stored, true);
        engine::DeviceLanguage::Override(c.device);
        Modules::LoadDataSave();
        EXPECT_EQ(Modules::indexLanguage, c.index);
        EXPECT_EQ(Modules::autoCheckLang, c.autoCheck);
        EXPECT_EQ(Saved("SaveCheckLanguage"), c.autoCheck == 0 ? "0" : "");
    }
    // Once chosen, the device language no longer matters.
    store->DeleteAll();
    engine::DeviceLanguage::Override("Russian");
    Relaunch();
    engine::DeviceLanguage::Override("Japanese");
    Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 1);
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
    engine::DeviceLanguage::Override("Russian");
    Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 1);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::valueSensitivity, 20);
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_EQ(Saved("SaveSensitivity"), "20");
    EXPECT_EQ(Saved("SaveSetLanguage"), AllLanguages::listLangShort[1]);
}

TEST_F(SavedProgressTest, OnlineNamesWithSpacesAreReplaced) {
    SaveLoadData::SaveData("NetworkNamePlay", "Ace Runner", true);
    SaveLoadData::SaveData("NetworkNameRoom", "Room42", true);
    Modules::LoadDataSave();
    EXPECT_NE(Modules::namePlayOnline, "AceRunner");
    EXPECT_EQ(Modules::namePlayOnline.rfind("Play", 0), 0u);
    const int number = std::stoi(Modules::namePlayOnline.substr(4));
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 999);
    EXPECT_EQ(Modules::nameRoomOnline, "Room42");
}

TEST_F(SavedProgressTest, SavedDateTimesFallBackToNowPartByPart) {
    Modules::SaveNewDateTime("GetKey");
    clock.Set({2027, 2, 3, 4, 5, 6});
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (engine::LocalDateTime{2026, 12, 23, 9, 30, 0}));
    store->DeleteKey("GetKeyHour");
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (engine::LocalDateTime{2026, 12, 23, 4, 30, 0}));
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), clock.Now());
}
