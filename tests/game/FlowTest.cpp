/*
 * Plays the turning points of a run, such as revive, game over, reset and saving the position, by
 * setting the static state in Modules, calling one of its functions and reading back both memory
 * and the saved values. Small fakes take the place of the runner, pursuer, pages, ads and camera
 * parts and record what reaches them. Most are never handed over but only placed in the scene, so
 * the lookup is tested as well. As the state is static, a test that loops over cases must set or
 * restore what the previous pass changed.
 */
#include "GameStateFixture.h"

#include "engine/core/GameObject.h"
#include "game/online/ServerLinks.h"

using engine::GameObject;

namespace {

// Keeps the calls in order, since a revive has to clear the items and restart the runner before it
// sets the running state.
class FakeRunner : public engine::Behaviour<FakeRunner>, public IRevivableRunner {
public:
    void ResetItemUse() override { calls.push_back("ResetItemUse"); }
    void ReStart() override { calls.push_back("ReStart"); }
    void SetStatusRun() override { calls.push_back("SetStatusRun"); }
    std::vector<std::string> calls;
};

class FakePursuer : public engine::Behaviour<FakePursuer>, public IPursuer {
public:
    void ReStart(bool firstStart) override { starts.push_back(firstStart); }
    std::vector<bool> starts;
};

class FakePage : public engine::Behaviour<FakePage>, public IPage {
public:
    void CallStart() override { ++started; }
    int started = 0;
};

class FakeAds : public engine::Behaviour<FakeAds>, public IInterstitialAds {
public:
    void ShowInterstitial() override { ++shown; }
    int shown = 0;
};

class FakeTerrain : public engine::Behaviour<FakeTerrain>, public ITerrainPosition {
public:
    // The record holds terrain type, run index, run point and hero point in x, y, z and w. A
    // negative run index means that the position is not known.
    engine::Vector4 GetPointRunTerrain() override { return record; }
    const std::string& codesShown() const override { return codes; }
    engine::Vector4 record{0.0f};
    std::string codes = "0;1;2";
};

class FakeSwipe : public engine::Behaviour<FakeSwipe>, public ISwipeThresholds {
public:
    engine::Vector2 originSwipeDist() const override { return {50.0f, 50.0f}; }
    void SetMinSwipeDist(const engine::Vector2& d) override { minSwipe = d; }
    // Starts at 0, which no case expects, so a threshold that is never delivered fails at the
    // first case.
    engine::Vector2 minSwipe{0.0f};
};

// A hidden page in the page table, whose controller counts its starts.
FakePage* MakePage(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    auto* page = root->AddComponent<FakePage>();
    Modules::pages.AddPage(name, *root, page);
    return page;
}

}  // namespace

// The price in keys doubles with each revive of the same run: 1, 2 and 4 take the 7 keys to 6, 4
// and 0. The count of revives sets the price, and a new game puts it back to 0.
TEST_F(GameStateTest, RevivePricesDoubleAndANewGameStartsAgainAtOne) {
    GameObject* hero = GameObject::Create("Hero");
    auto* runner = hero->AddComponent<FakeRunner>();
    Modules::mainCharacter = hero;
    auto* pursuer = GameObject::Create("Pursuer")->AddComponent<FakePursuer>();

    Modules::totalKey = 7;
    const int expectedKeys[] = {6, 4, 0};
    for (int left : expectedKeys) {
        // Each successful revive leaves the status at play, so the run has to be ended again
        // before the next one.
        Modules::statusGame = StatusGame::over;
        ASSERT_TRUE(Modules::HandleReborn());
        EXPECT_EQ(Modules::totalKey, left);
        EXPECT_EQ(Saved("SaveKey"), std::to_string(left));
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
    }
    EXPECT_EQ(Modules::timeSaveMe, 3);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    // Three revives with three calls each. The pursuer restarts once per revive, with false
    // because this is not the first start of a run.
    EXPECT_EQ(runner->calls.size(), 9u);
    EXPECT_EQ((std::vector<std::string>(runner->calls.begin(), runner->calls.begin() + 3)),
              (std::vector<std::string>{"ResetItemUse", "ReStart", "SetStatusRun"}));
    EXPECT_EQ(pursuer->starts, (std::vector<bool>{false, false, false}));

    // Eight keys are needed now; with none the revive is refused and nothing changes.
    Modules::statusGame = StatusGame::over;
    EXPECT_FALSE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);

    // ResetGame sets the revive count back, so the price falls from 8 keys to 1. The single key is
    // then just enough, which guards the comparison against asking for more than the price.
    Modules::ResetGame();
    Modules::totalKey = 1;  // exactly the price
    EXPECT_TRUE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 0);
}

TEST_F(GameStateTest, GameOverOpensTheRightPage) {
    struct Case {
        float score;
        int boxes;
        const char* page;
    };
    // The best score of 100 is never set here: it is the starting value that the resets at the top
    // of each pass bring back, and a changed default would break these cases.
    const Case cases[] = {
        {150.0f, 0, "HighScore"},    // new best
        {150.0f, 2, "HighScore"},    // new best first, boxes later
        {100.0f, 0, "Achievement"},  // equal to the best is not a new best
        {100.0f, 2, "OpenBox"},
        {20.0f, 1, "OpenBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // An earlier pass leaves a new best, coins and shown pages behind, and its saved values
        // would satisfy or spoil the checks of the next, so both memory and store are reset first.
        Modules::RestoreInitialValues();
        SaveLoadData::DeleteAllVar("");
        GameObject* home = GameObject::Create("MainGame");
        Modules::pages.AddPage("home", *home, nullptr);
        FakePage* high = MakePage("HighScore");
        FakePage* box = MakePage("OpenBox");
        FakePage* results = MakePage("Achievement");
        Modules::pages.RouteRunEnd(RunEnd::newBest, "HighScore");
        Modules::pages.RouteRunEnd(RunEnd::mysteryBoxes, "OpenBox");
        // This route takes the runs that neither set a best nor earned a box.
        Modules::pages.RouteRunEnd(RunEnd::any, "Achievement");
        Modules::scorePlayer = c.score;
        Modules::totalMysteryBox = c.boxes;
        Modules::coinPlayer = 40;
        Modules::totalCoin = 10;

        Modules::HandleGameOver();

        const std::string page = c.page;
        // The bool compares as 1 or 0, so a page that is started twice fails just like one that is
        // wrongly opened.
        EXPECT_EQ(high->started, page == "HighScore");
        EXPECT_EQ(box->started, page == "OpenBox");
        EXPECT_EQ(results->started, page == "Achievement");
        EXPECT_FALSE(home->activeSelf());
        EXPECT_EQ(Modules::pages.ShownPage(), page);
        EXPECT_EQ(Modules::totalCoin, 50);
        EXPECT_EQ(Modules::totalScore, std::max(100.0f, c.score));
        if (page == "OpenBox") {
            EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
        }
        // The score is written only for a new best, while the coins, 10 + 40 = 50, are saved
        // whichever page opens.
        EXPECT_EQ(Saved("SaveScore"), page == "HighScore" ? "150" : "");
        EXPECT_EQ(Saved("SaveCoin"), "50");
    }
}

TEST_F(GameStateTest, InterstitialPacing) {
    auto* ads = GameObject::Create("Ads")->AddComponent<FakeAds>();
    struct Case {
        int every;
        std::vector<int> shownAfterCall;
    };
    // Each list holds the running total after every call. With a pace of 3 the ad comes at calls 3
    // and 6, hence 0, 0, 1, 1, 1, 2; with 1 it comes at every call.
    const Case cases[] = {{2, {0, 1, 1, 2, 2, 3}}, {1, {1, 2, 3, 4, 5, 6}}, {3, {0, 0, 1, 1, 1, 2}}};
    for (const Case& c : cases) {
        Modules::timeShowInterstitial = c.every;
        // The counter lives in Modules and would carry over from the previous pace, shifting the
        // first ad of this one.
        Modules::runTimeShowInterstitial = 0;
        ads->shown = 0;
        std::vector<int> shown;
        for (size_t call = 0; call < c.shownAfterCall.size(); ++call) {
            Modules::CheckShowAds();
            shown.push_back(ads->shown);
        }
        EXPECT_EQ(shown, c.shownAfterCall) << "every " << c.every;
    }
}

TEST_F(GameStateTest, RunningPositionIsSavedOnlyWhenTheStreamKnowsIt) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    auto* terrain = camera->AddComponent<FakeTerrain>();
    Modules::indexTypeTerrain = 1;
    Modules::indexRunTerrain = 4;
    Modules::pointRunTerrain = 12.0f;

    // The run index of -1 rejects the whole record: the type must stay 1 although the record says
    // 3, and nothing is saved.
    terrain->record = {3.0f, -1.0f, 80.0f, 2.0f};
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexTypeTerrain, 1);
    EXPECT_EQ(Modules::indexRunTerrain, 4);
    EXPECT_EQ(Modules::pointRunTerrain, 12.0f);
    EXPECT_EQ(Saved("SaveIndexRunTerrain"), "");
    EXPECT_EQ(Saved("SavePointRunTerrain"), "");

    terrain->record = {3.0f, 6.0f, 80.0f, 2.0f};
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexTypeTerrain, 3);
    EXPECT_EQ(Modules::indexRunTerrain, 6);
    EXPECT_EQ(Modules::pointRunTerrain, 80.0f);
    EXPECT_EQ(Modules::pointHeroTerrain, 2.0f);
    EXPECT_EQ(Modules::listCodeTerrain, "0;1;2");
    EXPECT_EQ(Saved("SaveIndexTypeTerrain"), "3");
    EXPECT_EQ(Saved("SaveIndexRunTerrain"), "6");
    // The two points are saved as whole thousandths, so 80 becomes 80000 and 2 becomes 2000. The
    // indices are saved as they are.
    EXPECT_EQ(Saved("SavePointRunTerrain"), "80000");
    EXPECT_EQ(Saved("SavePointHeroTerrain"), "2000");
    EXPECT_EQ(Saved("SaveCodeRunTerrain"), "0;1;2");
}

TEST_F(GameStateTest, SensitivityMovesTheSwipeThresholds) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    auto* swipe = camera->AddComponent<FakeSwipe>();
    // One unit per 5 points away from 50, rounded: 52 is 0.4 of a step and changes nothing, 53 is
    // 0.6 and lowers the threshold to 49. The ends, 0 and 100, give 60 and 40.
    const std::pair<int, float> cases[] = {{60, 48.0f}, {50, 50.0f}, {52, 50.0f}, {53, 49.0f},
                                           {45, 51.0f}, {0, 60.0f},  {100, 40.0f}};
    for (auto [sensitivity, expected] : cases) {
        Modules::valueSensitivity = sensitivity;
        Modules::UpdateValueSensitivity();
        EXPECT_EQ(swipe->minSwipe, engine::Vector2(expected, expected)) << "sensitivity " << sensitivity;
    }
}

// Every value is first moved away from what the reset should give, so a field that is left out is
// noticed. The coin total must survive, since it belongs to the player and not to the run.
TEST_F(GameStateTest, ResetGameRestoresTheRunButKeepsTotals) {
    Modules::totalCoin = 900;
    Modules::statusGame = StatusGame::over;
    Modules::coinPlayer = 33;
    Modules::scorePlayer = 1200.0f;
    Modules::timeSaveMe = 2;
    Modules::useMagnet = true;
    Modules::pitchCoin = 0.8f;
    Modules::ResetGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_EQ(Modules::scorePlayer, 0.0f);
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_FALSE(Modules::useMagnet);
    EXPECT_EQ(Modules::pitchCoin, 0.95f);
    EXPECT_EQ(Modules::totalCoin, 900);
}

TEST_F(GameStateTest, ResetGameRestartsTheGuideWithOrWithoutItsPanel) {
    // The case without a panel comes first because the panel, once assigned, stays in Modules.
    // ResetGame must cope with a null panel and still set the step back.
    for (const bool withPanel : {false, true}) {
        SCOPED_TRACE(withPanel ? "with the panel" : "without the panel");
        if (withPanel) Modules::panelGameGuide = GameObject::Create("PanelGameGuide");
        Modules::gameGuide = "YES";
        Modules::stepGuide = 3;
        Modules::ResetGame();
        EXPECT_EQ(Modules::stepGuide, 0);
    }
    Modules::gameGuide = "NO";
    Modules::stepGuide = 3;
    Modules::ResetGame();
    EXPECT_EQ(Modules::stepGuide, 3);  // a finished guide keeps its count
}

// A base with or without a closing slash must give the same links, with exactly one slash before
// the script name. An empty base gives empty links, not bare script names.
TEST(ServerLinks, EachEndpointFollowsTheConfiguredBase) {
    for (const char* base : {"http://127.0.0.1:8080/zv", "http://127.0.0.1:8080/zv/"}) {
        SCOPED_TRACE(base);
        ComposeServerLinks(base);
        EXPECT_EQ(Modules::linkPost, "http://127.0.0.1:8080/zv/PostScoreZorbavel.php");
        EXPECT_EQ(Modules::linkGet, "http://127.0.0.1:8080/zv/GetScoreZorbavel.php");
        EXPECT_EQ(Modules::linkGetCountry, "http://127.0.0.1:8080/zv/GetScoreCountryZorbavel.php");
        EXPECT_EQ(Modules::linkGetDataMultiplayer, "http://127.0.0.1:8080/zv/GetDataMultiplayerZorbavel.php");
        EXPECT_EQ(Modules::linkGetMissions, "http://127.0.0.1:8080/zv/GetMissions.php");
        EXPECT_EQ(Modules::linkGetChallenge, "http://127.0.0.1:8080/zv/GetChallenge.php");
    }
    ComposeServerLinks("");  // no server: no address to send anything to
    EXPECT_EQ(Modules::linkPost, "");
    EXPECT_EQ(Modules::linkGetChallenge, "");
    // This test runs without the fixture, so it restores the static state itself before other
    // tests use it.
    Modules::RestoreInitialValues();
}
