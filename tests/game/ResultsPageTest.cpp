// The results and leaderboards page on the real main scene: the run's counters and the
// double-coins offer, the menus' way in, leaving by the home button or the back key, and the
// leaderboards from our score server or from one that answers badly.
#include "engine/animation/Animation.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/ui/UiKit.h"
#include "game/core/StockLedger.h"
#include "game/online/ScoreAnswers.h"
#include "game/online/ServerLinks.h"
#include "game/online/ServerRequest.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/PageAchievement.h"
#include "HouseAd.h"
#include "game/ads/ADSController.h"
#include "tests/game/MainSceneRunFixture.h"
#include "tests/game/ScriptedRewardedAds.h"
#include "tests/game/OnlineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using zvtest::FakeAnswer;

namespace {

std::string TextOf(const engine::Ref<engine::Text>& label) { return label ? label->text : "<none>"; }

// The rows a list panel shows: rank, name, score.
std::vector<std::vector<std::string>> RowsOf(const ScoreListView& view) {
    // A panel without a "Content" child gives no rows, which a comparison reports as a plain
    // mismatch. Inactive rows are skipped, so the result is what the player sees. Each active row
    // must have the three named children with a Text on them, since the loop reads them unchecked.
    std::vector<std::vector<std::string>> rows;
    engine::GameObject* content = Modules::GetChildGameObject(view.panelTop.get(), "Content");
    if (!content) return rows;
    for (engine::Transform* row : content->transform().children()) {
        if (!row->gameObject().activeSelf()) continue;
        std::vector<std::string> cells;
        for (const char* child : {"Index", "Name", "Score"})
            cells.push_back(Modules::GetChildGameObject(&row->gameObject(), child)->GetComponent<engine::Text>()->text);
        rows.push_back(cells);
    }
    return rows;
}

// Opens the page by either way in, after a run or from the menu, and reads back what it shows. The
// constructors are inherited so that the server fixtures further down can hand over a setup of
// their own.
class ResultsPage : public MainSceneRunTest {
protected:
    using MainSceneRunTest::MainSceneRunTest;

    PageAchievement* Results() { return FindPart<PageAchievement>(); }
    PageMainGame* Home() { return FindPart<PageMainGame>(); }
    // With no page up this is "", so a check against "achievement" or "home" fails instead of
    // reading an empty optional.
    std::string Shown() { return std::string(Modules::pages.ShownPage().value_or("")); }

    // A run that ends with these coins and a score below the best, as a declined offer ends it.
    void PlayRunWithCoins(int coins) {
        // The coins and score are set between the start and the end of the run, because the ending
        // is what banks them. A failed ASSERT here leaves just this helper, not the test that
        // called it, so callers check the shown page themselves.
        StartRun();
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        Modules::coinPlayer = coins;
        Modules::scorePlayer = 42.0f;
        Modules::SetStatusGame(StatusGame::over);
        Modules::runGameOverEffect = true;
        Modules::HandleGameOver();
        Frame();
    }

    // The page as a run's end opens it, or as the home screen's TOP RUN button does.
    void Open(bool afterRun) {
        if (afterRun) {
            PlayRunWithCoins(10);
        } else {
            Home()->ButtonRankingClick();
            Frame();
        }
    }

    // The values a counting label shows, frame by frame, until it has stopped.
    std::vector<int> CountSeen(const engine::Ref<engine::Text>& label) {
        // Runs frames itself, so the scene moves on while it reads. The label must hold a whole
        // number on each frame, or std::stoi throws.
        std::vector<int> seen;
        auto* effect = label->GetComponent<EffectUpScore>();
        // Two frames always run before running() is asked, so a count that has not begun yet is
        // not taken for a finished one. The cap of 200 frames ends the loop if the effect never
        // stops; the caller then sees the wrong last value.
        for (int frame = 0; frame < 200 && (frame < 2 || effect->running()); ++frame) {
            Frame();
            seen.push_back(std::stoi(label->text));
        }
        return seen;
    }

    ScriptedRewardedAds* ScriptTheAds() {
        // The scene's own controller goes first, and a frame passes before the scripted one is
        // made, so that the two do not stand side by side. Call this before the page asks for a
        // video: the answers then wait in `pending` until the test calls them.
        engine::Destroy(FindPart<ADSController>());
        Frame();
        return engine.CreateGameObject("Ads")->AddComponent<ScriptedRewardedAds>();
    }
};

// Takes the values CountSeen gathered. The climbing check leaves out the last pair: of five values
// it compares 0-1, 1-2 and 2-3, while the step from 3 to 4 is covered by the check of the final
// value. An empty list stops at the ASSERT, before front() or back() is read.
void ExpectCountsUpTo(const std::vector<int>& seen, int target) {
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), target);
    // It climbs, and lands on the target at its last step.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]) << "frame " << i;
    // A target of 0 has nothing below it to start from. For a higher one the first value must be
    // lower, so a label that holds 150 from its first frame fails.
    if (target > 0) {
        EXPECT_LT(seen.front(), target) << "it counts, it does not jump";
    }
}

}  // namespace

TEST_F(ResultsPage, AfterARunTheCoinsCountToTheRunsAndTheRewardDoublesThem) {
    ASSERT_TRUE(house_ad::Configure());
    // Read before the run, so the checks below compare differences and do not depend on what the
    // player already owns.
    const int before = Modules::totalCoin;
    PlayRunWithCoins(150);
    ASSERT_EQ(Shown(), "achievement");
    PageAchievement* page = Results();
    ExpectCountsUpTo(CountSeen(page->textHighCoin), 150);
    EXPECT_EQ(TextOf(page->textHighScore), "42");
    EXPECT_EQ(Modules::totalCoin, before + 150) << "the run's coins are banked once";
    EXPECT_EQ(TextOf(page->textCoin), std::to_string(before + 150));
    ASSERT_TRUE(page->doubleCoin->interactable);
    ASSERT_TRUE(page->mainCharacter);
    EXPECT_TRUE(page->mainCharacter->GetComponentInChildren<engine::Animation>()->IsPlaying("OhNoMenu"))
        << "the character is shown stunned after a run";

    // The click only asks for the video. The total must not move until the video reports that it
    // was watched to its end.
    ASSERT_TRUE(page->doubleCoin->Click());
    EXPECT_EQ(Modules::totalCoin, before + 150) << "nothing before the video has ended";
    ASSERT_TRUE(house_ad::Watch(true, [this] { Frame(); }));
    // The same label counts again, now to 150 + 150 = 300, while the total rises by the second 150
    // alone.
    ExpectCountsUpTo(CountSeen(page->textHighCoin), 300);
    EXPECT_EQ(Modules::totalCoin, before + 300);
    EXPECT_EQ(TextOf(page->textCoin), std::to_string(before + 300));
    EXPECT_FALSE(page->doubleCoin->interactable) << "once per run";
    // Called directly, past the disabled button, to show that the page itself refuses a second
    // doubling. A repeat payment would bring the total above before + 300.
    page->DoubleCoins();
    Frame();
    EXPECT_EQ(Modules::totalCoin, before + 300);
    EXPECT_EQ(Modules::itemBonusViewAds, "DoubleCoins");
}

TEST_F(ResultsPage, ARewardedVideoClosedBeforeItsEndDoublesNothingAndTheOfferStaysOpen) {
    ASSERT_TRUE(house_ad::Configure());
    PlayRunWithCoins(150);
    PageAchievement* page = Results();
    CountSeen(page->textHighCoin);
    // Taken after the run's 150 coins were banked, so a doubling shows as banked + 150 and a
    // refused one as banked.
    const int banked = Modules::totalCoin;
    ASSERT_TRUE(page->doubleCoin->Click());
    ASSERT_TRUE(house_ad::Watch(false, [this] { Frame(); }));
    // A second of frames gives a wrongly granted reward time to show up before the total is
    // compared.
    Advance(1.0f);
    EXPECT_EQ(Modules::totalCoin, banked);
    EXPECT_TRUE(page->doubleCoin->interactable) << "still offered";
    Advance(0.5f);  // the next ad has loaded
    ASSERT_TRUE(page->doubleCoin->Click());
    ASSERT_TRUE(house_ad::Watch(true, [this] { Frame(); }));
    EXPECT_EQ(Modules::totalCoin, banked + 150);
}

TEST_F(ResultsPage, ARewardThatArrivesLateOrTwicePaysOnceOrNotAtAll) {
    ScriptedRewardedAds* ads = ScriptTheAds();
    PlayRunWithCoins(150);
    PageAchievement* page = Results();
    const int banked = Modules::totalCoin;
    // Two requests with no answer between them both reach the ads: asking does not use up the
    // offer, only a paid reward does. That leaves two callbacks to answer separately.
    page->DoubleCoins();
    page->DoubleCoins();
    ASSERT_EQ(ads->pending.size(), 2u);
    ads->pending[0](false);
    EXPECT_EQ(Modules::totalCoin, banked) << "a video not watched to its end pays nothing";
    ads->pending[1](true);
    EXPECT_EQ(Modules::totalCoin, banked + 150);
    // The same callback fires a second time. The first true answer took the run's one reward, so
    // the total stays at banked + 150.
    ads->pending[1](true);
    EXPECT_EQ(Modules::totalCoin, banked + 150) << "a second answer pays nothing more";

    // The next run's video ends after the page has closed, then after it opened again.
    Home()->ResetGame();
    PlayRunWithCoins(80);
    const int next = Modules::totalCoin;
    // Drops the first run's callbacks, so that index 0 below is the request of the 80-coin run.
    ads->pending.clear();
    Results()->DoubleCoins();
    ASSERT_EQ(ads->pending.size(), 1u);
    Results()->ButtonGoHomeClick();
    Frame();
    ASSERT_EQ(Shown(), "home");
    // The request was made while the page was open, but its answer comes once the home screen is
    // back. A payment would show as next + 80.
    ads->pending[0](true);
    EXPECT_EQ(Modules::totalCoin, next);
    Home()->ButtonRankingClick();
    Frame();
    // The same old callback again, this time with the page open from the menu. Being open is not
    // enough: the reward must belong to the current opening.
    ads->pending[0](true);
    EXPECT_EQ(Modules::totalCoin, next) << "a reopened page takes no reward of an earlier opening";
}

TEST_F(ResultsPage, FromTheMenuItShowsTheTotalsWithTheOfferDisabled) {
    ScriptedRewardedAds* ads = ScriptTheAds();
    Modules::totalScore = 1234.0f;
    // Gives the menu's view a coin total that is not zero, so the label cannot match by being left
    // at 0.
    StockLedger::Grant(Stock::coins, 77, "test");
    Home()->ButtonRankingClick();
    Frame();
    ASSERT_EQ(Shown(), "achievement");
    PageAchievement* page = Results();
    // From the menu it is the score that counts up, and the coin label is compared with the whole
    // total rather than with a run's coins.
    ExpectCountsUpTo(CountSeen(page->textHighScore), 1234);
    EXPECT_EQ(TextOf(page->textHighCoin), std::to_string(Modules::totalCoin));
    EXPECT_FALSE(page->doubleCoin->interactable);
    EXPECT_FALSE(page->doubleCoin->Click());
    // Skips the button, which is already shown to refuse a click, and checks that the page's own
    // method asks for no video either.
    page->DoubleCoins();
    EXPECT_TRUE(ads->pending.empty()) << "no video is asked for";
    ASSERT_TRUE(page->mainCharacter);
    EXPECT_EQ(page->mainCharacter->transform().parent(), &page->stageHero->transform());
    EXPECT_TRUE(page->mainCharacter->GetComponentInChildren<engine::Animation>()->IsPlaying("IdleMenu"));
    EXPECT_FALSE(Home()->containUIMenu->activeSelf()) << "the home screen's buttons do not show through";
}

// The back key does exactly what the home button does, after a run and from the menu.
TEST_F(ResultsPage, TheBackKeyIsTheHomeButton) {
    // The defaulted comparison covers all four members, so the two ways of leaving must agree on
    // page, status, menu and settings at once. The settings member catches a single key press that
    // both closes this page and opens the settings.
    struct Outcome {
        std::string page;
        StatusGame status;
        bool menuShown;
        bool settingsShown;
        bool operator==(const Outcome&) const = default;
    };
    // Opens the page, leaves it one way and reports the state reached. It must end where it began,
    // on the home screen, because the loop below calls it four times in the same scene.
    const auto leave = [this](bool afterRun, bool backKey) {
        Open(afterRun);
        EXPECT_EQ(Shown(), "achievement");
        if (backKey) {
            engine::Input::Current().InjectBack();
        } else {
            Results()->ButtonGoHomeClick();
        }
        for (int frame = 0; frame < 2; ++frame) {  // the key is seen in a frame, as the app's loop reads it
            engine::Input::Current().NewFrame();
            Frame();
        }
        Outcome outcome{Shown(), Modules::statusGame, Home()->containUIMenu->activeInHierarchy(),
                        Modules::pages.Shown("mesSetting")};
        // Closes the settings if they came up, so that one failed case does not disturb the next
        // opening.
        if (Modules::pages.Shown("mesSetting")) Modules::pages.Root("mesSetting")->SetActive(false);
        return outcome;
    };
    for (bool afterRun : {true, false}) {
        SCOPED_TRACE(afterRun ? "after a run" : "from the menu");
        const Outcome button = leave(afterRun, false);
        // The button's result is pinned to exact values first; comparing the key with the button
        // alone would pass if both went wrong in the same way.
        EXPECT_EQ(button, (Outcome{"home", StatusGame::menu, true, false}));
        EXPECT_EQ(leave(afterRun, true), button);
    }
}

// Play leads straight into the next run, after a run and from the menu.
TEST_F(ResultsPage, PlayStartsTheNextRun) {
    for (bool afterRun : {true, false}) {
        SCOPED_TRACE(afterRun ? "after a run" : "from the menu");
        Open(afterRun);
        ASSERT_EQ(Shown(), "achievement");
        Results()->ButtonPlayClick();
        // At most 300 frames for the run to begin; the loop ends as soon as the status is play,
        // and the check below reports a run that never came.
        for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Frame();
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_EQ(Shown(), "home");
        // The page's request to start must be used up by the run it started, or it would still
        // stand when the game is back at the menu.
        EXPECT_FALSE(Modules::autoTapPlay);
        // Ends the started run, so that the second pass opens the page from the menu.
        Home()->ResetGame();
        Frame();
    }
}

TEST_F(ResultsPage, TheFriendsTabSaysThereIsNoSocialNetworkBesideThePlayersOwnRow) {
    Modules::totalScore = 640.0f;
    Home()->ButtonRankingClick();
    Frame();
    PageAchievement* page = Results();
    page->ButtonTopFacebookClick();
    Frame();
    EXPECT_TRUE(page->parentListFriend->activeInHierarchy());
    for (const ScoreListView* view : {&page->listCountry, &page->listWorld, &page->listMultiplayer})
        EXPECT_FALSE(view->parentList->activeInHierarchy());
    EXPECT_TRUE(page->panelFBLogin->activeInHierarchy());
    EXPECT_EQ(TextOf(page->textLoginFB), AllLanguages::Now(AllLanguages::topNoSocialNetwork));
    EXPECT_EQ(TextOf(page->fbIndex), "1");
    EXPECT_EQ(TextOf(page->fbScore), "640");
    EXPECT_EQ(TextOf(page->fbName), AllLanguages::Now(AllLanguages::topNoName));
    std::vector<engine::Button*> buttons;
    engine.FindObjectsOfType(buttons);
    // Climbs from each button found through its parents to the root. Meeting the friends list on
    // the way means the button sits inside that tab, at whatever depth.
    for (engine::Button* button : buttons)
        for (engine::Transform* t = &button->transform(); t; t = t->parent())
            EXPECT_NE(t, &page->parentListFriend->transform()) << button->gameObject().name << " does nothing here";

    // Each tab shows its own list alone.
    page->ButtonTopWorldClick();
    EXPECT_TRUE(page->listWorld.parentList->activeSelf());
    EXPECT_FALSE(page->listMultiplayer.parentList->activeSelf());
    page->ButtonTopMultiplayerClick();
    EXPECT_TRUE(page->listMultiplayer.parentList->activeSelf());
    EXPECT_FALSE(page->listWorld.parentList->activeSelf());
    EXPECT_FALSE(page->parentListFriend->activeSelf());
}

TEST(ShownNames, ANameIsOneLineOfValidTextCutToItsLength) {
    // Several literals are split after a hex escape because a following letter such as C, D or E
    // would be read as another hex digit. Of the lengths, 16 characters stay whole, while 17
    // become the first 13 and three dots, 16 again. Each invalid byte gives one replacement
    // character, so \xFF\xC0\xAF gives three.
    const struct {
        std::string name, shown;
    } cases[] = {
        {"Ann", "Ann"},
        {"  Ann \t\r Lee  ", "Ann Lee"},
        {"A\nB\x01" "C\x7F" "D", "A B C D"},
        {"Line\xE2\x80\xA8Para\xE2\x80\xA9" "End", "Line Para End"},  // U+2028, U+2029
        {"\xC2\x85" "x", "x"},                                        // a C1 control
        {"bad\xFF\xC0\xAF" "bytes", "bad\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "bytes"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLM..."},
        // Arabic, 20 characters: cut after 13, the space before the cut dropped.
        {"\xD8\xA7\xD8\xB3\xD9\x85 \xD8\xB7\xD9\x88\xD9\x8A\xD9\x84 \xD8\xAC\xD8\xAF\xD8\xA7 \xD8\xAC\xD8\xAF\xD8\xA7 \xD8\xAC\xD8\xAF\xD8\xA7",
         "\xD8\xA7\xD8\xB3\xD9\x85 \xD8\xB7\xD9\x88\xD9\x8A\xD9\x84 \xD8\xAC\xD8\xAF\xD8\xA7..."},
        {"\n\t ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(score::DisplayName(c.name), c.shown) << c.name;
        // Cleaning a cleaned name must change nothing: a name already cut to 13 characters and
        // three dots is 16 long and is not cut again.
        EXPECT_EQ(score::DisplayName(c.shown), c.shown) << "shown again as it is";
    }
}

// --- against our score server ---------------------------------------------------------------

namespace {

// Other players' posts on our server before the main scene wakes: three of the player's
// country, one abroad, and two who raced.
class OthersOnServer : public zvtest::PostsOnServer {
protected:
    OthersOnServer()
        : PostsOnServer({"idUser=a&name=Ann&score=900&country=US&win=3&avatar=Null&lose=0&fail=0",
                         "idUser=b&name=Bo&score=500&country=US&win=5&avatar=Null&lose=0&fail=0",
                         "idUser=c&name=Cy&score=300&country=US&win=0&avatar=Null&lose=0&fail=0",
                         "idUser=d&name=Dee&score=700&country=FR&win=0&avatar=Null&lose=0&fail=0"}) {}
};

// The order of the bases matters: C++ builds them as listed, so the server is up and holds the
// posts before ResultsPage is built and its setup reads BaseUrl(). They are torn down in reverse,
// the page before the server.
class ResultsFromTheServer : public OthersOnServer, public ResultsPage {
protected:
    ResultsFromTheServer()
        : ResultsPage([this] {
              engine::DeviceLanguage::Override("English");
              engine::DeviceId::SetCurrent("00000000000000000000000000000003");
              ComposeServerLinks(BaseUrl());
          }) {}
    // The language, device id and links are set through static or free functions and outlive the
    // fixture, so they are put back here for the tests that follow.
    ~ResultsFromTheServer() override {
        engine::DeviceLanguage::Override("");
        engine::DeviceId::SetCurrent(engine::DeviceId::kUnavailable);
        ComposeServerLinks("");
    }
};

}  // namespace

TEST_F(ResultsFromTheServer, TheListsShowOtherPlayersInTheServersOrderWithThePlayersOwnRow) {
    Modules::totalScore = 400.0f;  // the best the page posts
    Home()->ButtonRankingClick();
    Frame();
    PageAchievement* page = Results();
    EXPECT_TRUE(page->listCountry.panelLoading->activeInHierarchy()) << "loading while the lists load";
    // Waits up to ten seconds for all three panels. It is an ASSERT because the rows below are
    // read through those panels.
    ASSERT_TRUE(zvtest::FramesUntil([this] { Frame(); },
                                    [page] {
                                        return page->listCountry.panelTop && page->listWorld.panelTop &&
                                               page->listMultiplayer.panelTop;
                                    },
                                    10.0));
    const std::string me = Modules::fbName;
    using R = std::vector<std::vector<std::string>>;
    // The player's 400 falls between Bo's 500 and Cy's 300, hence rank 3. Dee posted from FR and
    // appears in the world list alone, where her 700 moves the player to rank 4.
    EXPECT_EQ(RowsOf(page->listCountry), (R{{"1", "Ann", "900"}, {"2", "Bo", "500"}, {"3", me, "400"}, {"4", "Cy", "300"}}));
    EXPECT_EQ(RowsOf(page->listWorld),
              (R{{"1", "Ann", "900"}, {"2", "Dee", "700"}, {"3", "Bo", "500"}, {"4", me, "400"}, {"5", "Cy", "300"}}));
    // Ranked by wins, not by score: Bo's 5 come before Ann's 3 although Ann scored more. Cy and
    // Dee, with 0 wins, are not listed.
    EXPECT_EQ(RowsOf(page->listMultiplayer), (R{{"1", "Bo", "5"}, {"2", "Ann", "3"}}));
    EXPECT_FALSE(page->listCountry.panelLoading->activeSelf());
    // The player's own row stands out.
    engine::GameObject* content = Modules::GetChildGameObject(page->listCountry.panelTop.get(), "Content");
    // Children count from 0, so index 2 is the row of rank 3, the player's; index 1 is Bo's, for
    // contrast.
    EXPECT_EQ(content->transform().GetChild(2)->gameObject().GetComponent<engine::Image>()->color,
              page->listCountry.ownRowColor);
    EXPECT_NE(content->transform().GetChild(1)->gameObject().GetComponent<engine::Image>()->color,
              page->listCountry.ownRowColor);
    // Only the chosen tab shows; the lists stay loaded for the next opening.
    EXPECT_TRUE(page->listCountry.parentList->activeSelf());
    EXPECT_FALSE(page->listWorld.parentList->activeSelf());
    page->ButtonGoHomeClick();
    Frame();
    Home()->ButtonRankingClick();
    Frame();
    // One frame after reopening there is no loading panel, so the lists from the first opening are
    // still in use.
    EXPECT_FALSE(page->listCountry.panelLoading->activeSelf());
}

// --- against a server that answers badly ------------------------------------------------------

namespace {

// "Connection: close" tells the client not to keep the connection, so the scripted server is not
// left waiting on an idle one.
FakeAnswer Closing(int status, std::string body, std::string contentType = "text/plain") {
    return FakeAnswer::Text(status, std::move(body), std::move(contentType)).With("Connection", "close");
}

// A scripted server that accepts posts, up before the main scene wakes.
class AcceptingFake {
protected:
    AcceptingFake() { fake.On("/PostScoreZorbavel.php", Closing(200, "Done")); }
    // Built before the constructor's body runs, so On() has a server to talk to. As a member of
    // the first base it also outlives the page of the derived fixture.
    zvtest::FakeHttpServer fake;
};

class ResultsFromABadServer : public AcceptingFake, public ResultsPage {
protected:
    ResultsFromABadServer()
        : ResultsPage([this] {
              engine::DeviceId::SetCurrent("00000000000000000000000000000004");
              ComposeServerLinks(fake.Url("/"));
              Modules::codeCountry = "US";
          }) {}
    ~ResultsFromABadServer() override {
        GameHttp().CloseIdleConnections();  // or the scripted server waits for the kept connections
        engine::DeviceId::SetCurrent(engine::DeviceId::kUnavailable);
        ComposeServerLinks("");
    }
    // The condition is never true, so this runs frames for the full time given and passes
    // `longest` along to record the longest frame.
    void Wait(double seconds) { zvtest::FramesUntil([this] { Frame(); }, [] { return false; }, seconds, &longest); }

    double longest = 0.0;
};

}  // namespace

TEST_F(ResultsFromABadServer, BrokenAnswersLeaveTheTabsLoadingAndNeverHoldAFrame) {
    // In order: an error status around a well-formed body, bytes without fields, a body that
    // breaks off before its announced 400 bytes, a stream of 100 * 2^20 = 104857600 bytes, and a
    // good answer that comes after 900 ms, later than the half second waited for it.
    const FakeAnswer answers[] = {Closing(500, "Ann;Null;900"),
                                  Closing(200, "\x01\x02garbage without fields\n\n"),
                                  FakeAnswer::Truncated("Ann;Null;900\nBo;Nu", 400),
                                  FakeAnswer::Stream(100u << 20, true),
                                  Closing(200, "Ann;Null;900").After(std::chrono::milliseconds(900))};
    for (const FakeAnswer& answer : answers) {
        // Each answer at addresses of its own, taken once it is scripted (one that breaks HTTP is
        // served apart).
        const std::string base = "/" + std::to_string(&answer - answers) + "/";
        fake.On(base + "GetScoreCountryZorbavel.php", answer);
        fake.On(base + "GetScoreZorbavel.php", answer);
        // The links change only after the answers are scripted, so the opening below cannot reach
        // an address that has none.
        Modules::linkGetCountry = fake.Url(base + "GetScoreCountryZorbavel.php");
        Modules::linkGet = fake.Url(base + "GetScoreZorbavel.php");
        Home()->ButtonRankingClick();
        Wait(&answer == answers ? 1.2 : 0.5);  // the first opening waits a second for its post
        PageAchievement* page = Results();
        for (const ScoreListView* view : {&page->listCountry, &page->listWorld}) {
            // No panel was built and the loading sign still stands, so a bad answer is shown
            // neither as an empty list nor as a partial one, even where a whole first line had
            // arrived.
            EXPECT_FALSE(view->panelTop) << base;
            EXPECT_TRUE(view->panelLoading->activeSelf());
        }
        page->ButtonGoHomeClick();
        Frame();
    }
    // In seconds: no frame may take a tenth of one, even while the large stream arrives.
    EXPECT_LT(longest, 0.1);
    // The slow answer needs 0.9 s and has had about 0.5, so 0.6 more brings it to about 1.1.
    Wait(0.6);  // the slow answer ends, so that no request is left on its way
}

TEST_F(ResultsFromABadServer, HostileNamesShowOnOneLineAndAPictureThatIsNoneKeepsThePlaceholder) {
    const std::string avatar = fake.Url("/not-a-picture.png");
    fake.On("/not-a-picture.png", Closing(200, "<html>no</html>", "image/png"));
    const std::string picture = fake.Url("/picture.png");
    fake.On("/picture.png", Closing(200, zvtest::EncodePng(64, 48, 4, [](int, int) { return zvtest::Rgba{0, 200, 0, 255}; }),
                                    "image/png"));
    // One player to a line, as name, avatar and score split by semicolons. The four lines carry
    // control bytes, markup, a long Arabic name, and a name of 5000 letters with a score of 300
    // digits.
    fake.On("/GetScoreCountryZorbavel.php",
            Closing(200, "Ann\x01\x1b[2J;" + avatar + ";900\n<color=red>Red</color>;" + avatar +
                             ";800\n\xD9\x84\xD8\xA7\xD8\xB9\xD8\xA8 \xD8\xB7\xD9\x88\xD9\x8A\xD9\x84 \xD8\xAC\xD8\xAF\xD8\xA7 "
                             "\xD8\xAC\xD8\xAF\xD8\xA7 \xD8\xAC\xD8\xAF\xD8\xA7;Null;700\n" +
                             std::string(5000, 'W') + ";" + picture + ";" + std::string(300, '9') + "\n"));
    Home()->ButtonRankingClick();
    PageAchievement* page = Results();
    ASSERT_TRUE(zvtest::FramesUntil([this] { Frame(); }, [page] { return bool(page->listCountry.panelTop); }, 5.0));
    Wait(1.0);  // the pictures' downloads
    const auto rows = RowsOf(page->listCountry);
    ASSERT_EQ(rows.size(), 4u);
    // The two control bytes after "Ann" become a single space, and the printable rest of the
    // escape sequence stays.
    EXPECT_EQ(rows[0][1], "Ann [2J");
    // Markup counts as ordinary text: "<color=red>" is 11 characters, so "Re" fills up the 13
    // before the dots.
    EXPECT_EQ(rows[1][1], "<color=red>Re...");
    EXPECT_EQ(rows[3][1], "WWWWWWWWWWWWW...");
    for (const auto& row : rows) {
        EXPECT_EQ(row[1], score::DisplayName(row[1]));
        // size() counts bytes, and the digits of a score take one each, so the 300 nines must have
        // been shortened to fit.
        EXPECT_LE(row[2].size(), score::kNameCharacters);
    }
    engine::GameObject* content = Modules::GetChildGameObject(page->listCountry.panelTop.get(), "Content");
    // Index 1 is the row whose name holds the color tag. With richText off the label prints the
    // tag instead of obeying it.
    engine::GameObject* first = &content->transform().GetChild(1)->gameObject();
    EXPECT_FALSE(Modules::GetChildGameObject(first, "Name")->GetComponent<engine::Text>()->richText);
    const auto avatarOf = [content](int row) {
        engine::GameObject* object = &content->transform().GetChild(row)->gameObject();
        return Modules::GetChildGameObject(object, "Avatar")->GetComponent<engine::Image>()->sprite;
    };
    // Rows 0 and 1 were sent HTML with status 200 and the type image/png, so neither of those is
    // enough for a picture to be accepted.
    EXPECT_EQ(avatarOf(0), ui::Sprite("avatar-null"));
    EXPECT_EQ(avatarOf(1), ui::Sprite("avatar-null"));
    // A real picture shows on its own row, and the page keeps it in its slot.
    ASSERT_NE(avatarOf(3), ui::Sprite("avatar-null"));
    // The width of the 64 by 48 picture served above, which shows that the sprite came from that
    // download.
    EXPECT_EQ(avatarOf(3)->texture->width, 64);
    // One slot for each row, under the same index. Row 3 keeps its texture there, and slot 0 stays
    // empty because its download was no picture.
    ASSERT_EQ(page->listCountry.listAvatar.size(), 4u);
    EXPECT_EQ(page->listCountry.listAvatar[3], avatarOf(3)->texture);
    EXPECT_FALSE(page->listCountry.listAvatar[0]);
}
