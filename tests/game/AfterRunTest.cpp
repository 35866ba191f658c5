// What follows a crash on the real main scene: the offer to continue for keys, the first lost
// run's bonus, the new-best page and the page the run's end is routed to.
#include "ButtonPress.h"
#include "MainSceneRunFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameEvents.h"
#include "game/core/StockLedger.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierInformation.h"
#include "game/ui/MessageBuyKeys.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

const std::string& InLanguage(const LangRow& row) { return row[static_cast<std::size_t>(AllLanguages::CurrentIndex())]; }

}  // namespace

class AfterRunTest : public MainSceneRunTest {
protected:
    AfterRunTest() {
        logged = engine::Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~AfterRunTest() override { engine::Log::SetSink(std::move(logged)); }

    static HeroController& Hero() { return *OnMainCharacter<HeroController>(); }
    static GameObject* Root(std::string_view name) { return Modules::pages.Root(name); }
    static bool Shown(std::string_view name) { return Modules::pages.Shown(name); }
    static MessageSaveMe& Offer() { return *Root(page_name::kSaveMe)->GetComponent<MessageSaveMe>(); }
    static bool RunOverlayShown() { return FindPart<PageMainGame>()->containUIPlay->activeInHierarchy(); }
    static std::string Label(const engine::Ref<engine::Text>& text) { return text ? text->text : "(none)"; }
    // Whether any part of the runner on the track is drawn.
    static bool RunnerShown() {
        std::vector<engine::MeshRenderer*> looks;
        Modules::mainCharacter->GetComponentsInChildren(looks);
        return std::any_of(looks.begin(), looks.end(), [](engine::MeshRenderer* look) { return look->isActiveAndEnabled(); });
    }

    // The player's keys, as the ledger keeps them.
    static void HaveKeys(int keys) {
        StockLedger::Spend(Stock::keys, StockLedger::Held(Stock::keys), "test");
        StockLedger::Grant(Stock::keys, keys, "test");
    }
    // A head-on crash in the run, and the wait until the offer to continue opens.
    void CrashAndWaitForTheOffer() {
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        Hero().ColliderWithBarrier(TypeFalling::front);
        for (int frame = 0; frame < 60 * 3 && !Shown(page_name::kSaveMe); ++frame) Frame();
        ASSERT_TRUE(Shown(page_name::kSaveMe));
    }
    // A finger on the button of that dialog or page calling `method`.
    void Press(std::string_view dialog, std::string_view method) {
        engine::Button* button = BoundTo(Root(dialog), method);
        ASSERT_TRUE(button) << "no button of " << dialog << " calls " << method;
        EXPECT_TRUE(button->Click()) << method;
        Frame();
    }
    // The results page's home button, as a player leaves the run's end.
    void GoHomeFromTheResults() {
        ASSERT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
        Press(page_name::kAchievement, "ButtonGoHomeClick");
        ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    }
    void PressBack() {
        engine::Input::Current().InjectBack();
        engine::Input::Current().NewFrame();
        Frame();
        engine::Input::Current().NewFrame();  // the press is over
        Frame();
    }
    std::vector<std::string> PagesSeen() {
        std::vector<std::string> seen;
        for (const auto& page : events.Take<event::PageOpened>()) seen.push_back(page.page);
        return seen;
    }
    void ExpectNothingLogged() {
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.find("missing") != std::string::npos; }))
            << ::testing::PrintToString(lines);
    }

    GameEventReader events{true};
    std::vector<std::string> lines;
    engine::Log::Sink logged;
};

// Each continue of a run costs twice the last: with 1 + 2 + 4 keys three continues are paid
// and the third leaves none; the fourth (8) finds too few, and the not-enough-keys dialog's
// button ends the run without taking any.
TEST_F(AfterRunTest, ContinuesCostOneTwoFourKeysAndThenThereAreTooFew) {
    Modules::bonusFirst = 1;
    HaveKeys(7);
    StartRun();
    struct Case {
        int price, left;
    };
    for (const Case c : {Case{1, 6}, Case{2, 4}, Case{4, 0}}) {
        SCOPED_TRACE(c.price);
        CrashAndWaitForTheOffer();
        EXPECT_EQ(Label(Offer().textKey), std::to_string(c.price));
        EXPECT_EQ(Label(Offer().totalTextKey), std::to_string(c.left + c.price));
        Press(page_name::kSaveMe, "ButtonSaveMeClick");
        // A tap beside the panel while it closes does not end the run that goes on.
        ASSERT_TRUE(Shown(page_name::kSaveMe));
        Press(page_name::kSaveMe, "PanelOutsideClick");
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_EQ(StockLedger::Held(Stock::keys), c.left);
        EXPECT_EQ(Saved("SaveKey"), std::to_string(c.left));
        Advance(0.5f);
        EXPECT_FALSE(Shown(page_name::kSaveMe));
        EXPECT_TRUE(RunOverlayShown()) << "the run's overlay stays for the run";
    }
    std::vector<int> paid;
    for (const auto& revived : events.Take<event::Revived>()) paid.push_back(revived.keysPaid);
    EXPECT_EQ(paid, (std::vector<int>{1, 2, 4}));

    CrashAndWaitForTheOffer();
    EXPECT_EQ(Label(Offer().textKey), "8");
    Press(page_name::kSaveMe, "ButtonSaveMeClick");
    ASSERT_TRUE(Shown(page_name::kNotEnoughKeys));
    PageMainGame* home = FindPart<PageMainGame>();
    EXPECT_EQ(Label(home->textNeedKeys), InLanguage(AllLanguages::playKeyNeed) + " 8");
    EXPECT_EQ(Label(home->textTotalKeySave), "0");
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    Press(page_name::kNotEnoughKeys, "ButtonCancel");
    EXPECT_FALSE(Shown(page_name::kNotEnoughKeys));
    EXPECT_EQ(events.Take<event::RunEnded>().size(), 1u);
    EXPECT_EQ(StockLedger::Held(Stock::keys), 0);
    EXPECT_FALSE(RunOverlayShown()) << "the run's overlay outlived the run";
    ExpectNothingLogged();
}

// The ring drains over ten seconds and its number ticks down; at the end the run is over, and
// the continue button pressed a moment later does nothing, keys or not.
TEST_F(AfterRunTest, TheCountdownEndsTheRunAndALatePressDoesNothing) {
    Modules::bonusFirst = 1;
    HaveKeys(3);
    StartRun();
    CrashAndWaitForTheOffer();
    MessageSaveMe& offer = Offer();
    EXPECT_EQ(Label(offer.textSeconds), "10");
    Advance(5.0f);
    EXPECT_NEAR(offer.iconCooldown->fillAmount, 0.5f, 0.01f);
    EXPECT_EQ(Label(offer.textSeconds), "5");
    Advance(4.9f);
    EXPECT_TRUE(Shown(page_name::kSaveMe));
    EXPECT_EQ(events.Take<event::RunEnded>().size(), 0u);
    Advance(0.2f);
    EXPECT_FALSE(Shown(page_name::kSaveMe));
    EXPECT_EQ(events.Take<event::RunEnded>().size(), 1u);

    offer.ButtonSaveMeClick();
    Advance(0.5f);
    EXPECT_EQ(StockLedger::Held(Stock::keys), 3);
    EXPECT_EQ(events.Take<event::Revived>().size(), 0u);
    EXPECT_NE(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
    ExpectNothingLogged();
}

// Declining by a tap beside the panel, "no thanks" or the back key ends the run at once.
TEST_F(AfterRunTest, EveryWayOfDecliningEndsTheRunAndGoesOn) {
    Modules::bonusFirst = 1;
    HaveKeys(5);
    for (const char* how : {"TapOutside", "ButtonNoThanks", "back"}) {
        SCOPED_TRACE(how);
        StartRun();
        CrashAndWaitForTheOffer();
        if (std::string_view(how) == "back") {
            PressBack();
        } else {
            GameObject* part = Modules::GetChildGameObject(Root(page_name::kSaveMe), how);
            ASSERT_TRUE(part && part->GetComponent<engine::Button>());
            EXPECT_TRUE(part->GetComponent<engine::Button>()->Click());
            Frame();
        }
        EXPECT_FALSE(Shown(page_name::kSaveMe));
        EXPECT_EQ(events.Take<event::RunEnded>().size(), 1u);
        EXPECT_EQ(StockLedger::Held(Stock::keys), 5);
        GoHomeFromTheResults();
    }
}

// The first lost run pays 5000 coins and board "002" once; a later run, or a run of a copy of
// the game that finds it paid by another copy on the same folder, goes straight on.
TEST_F(AfterRunTest, TheFirstLostRunsBonusPaysOnceEvenAcrossCopies) {
    ASSERT_EQ(Modules::bonusFirst, 0);
    Modules::listSkisUnlock = {"001"};
    Modules::SaveListSkisUnlock();
    const int coins = StockLedger::Held(Stock::coins);
    StartRun();
    Modules::coinPlayer = 0;
    CrashAndWaitForTheOffer();
    Press(page_name::kSaveMe, "PanelOutsideClick");
    ASSERT_TRUE(Shown(page_name::kBonusFirst));
    EXPECT_EQ(StockLedger::Held(Stock::coins), coins + 5000);
    EXPECT_EQ(Saved("SaveCoin"), std::to_string(coins + 5000));
    EXPECT_EQ(Modules::listSkisUnlock, (StringList{"001", "002"}));
    EXPECT_NE(Saved("SaveSkisUnlock").find("002"), std::string::npos);
    EXPECT_EQ(Saved("SaveBonusWinFirst").substr(0, 2), "1;");
    EXPECT_EQ(events.Take<event::RunEnded>().size(), 0u);  // the run ends when the bonus is closed
    Press(page_name::kBonusFirst, "ButtonCloseBox");
    EXPECT_EQ(events.Take<event::RunEnded>().size(), 1u);
    GoHomeFromTheResults();

    for (const char* next : {"a later run", "another copy paid it"}) {
        SCOPED_TRACE(next);
        if (std::string_view(next) == "another copy paid it") {
            // This copy loaded before the other paid: it still holds the bonus as unpaid.
            Modules::bonusFirst = 0;
            SaveLoadData::SaveData("SaveBonusWinFirst", "1;0;0", true);
        }
        const int before = StockLedger::Held(Stock::coins);
        StartRun();
        Modules::coinPlayer = 0;
        CrashAndWaitForTheOffer();
        Press(page_name::kSaveMe, "PanelOutsideClick");
        EXPECT_FALSE(Shown(page_name::kBonusFirst));
        EXPECT_EQ(StockLedger::Held(Stock::coins), before);
        EXPECT_EQ(Modules::bonusFirst, 1);
        EXPECT_EQ(events.Take<event::RunEnded>().size(), 1u);
        EXPECT_EQ(std::count(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(), "002"), 1);
        GoHomeFromTheResults();
    }
}

// A new best: the run's overlay goes, the best counts up, the character walks onto its stage,
// and a tap (or the back key) leads to the page the table routes next: with boxes pending the
// mystery box's, else the run's end's.
TEST_F(AfterRunTest, ANewBestShowsItsPageThenTheTapLeadsOn) {
    Modules::bonusFirst = 1;
    struct Case {
        const char* name;
        int boxes;
        bool back;
        std::string_view next;
    };
    const Case cases[] = {
        {"no boxes", 0, false, page_name::kAchievement},
        {"boxes, by the back key", 2, true, page_name::kOpenBox},
        {"boxes", 2, false, page_name::kOpenBox},
    };
    float best = Modules::totalScore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        CrashAndWaitForTheOffer();
        best += 1000.4f;
        Modules::scorePlayer = best;
        Modules::totalMysteryBox = c.boxes;
        PagesSeen();
        Press(page_name::kSaveMe, "PanelOutsideClick");
        ASSERT_TRUE(Shown(page_name::kHighScore));
        EXPECT_EQ(Modules::totalScore, best);
        EXPECT_FALSE(RunOverlayShown());
        auto* page = Root(page_name::kHighScore)->GetComponent<PageHighScore>();
        ASSERT_TRUE(page->myHero);
        const float startGap = engine::Vec3::Distance(page->myHero->transform().localPosition, page->pointShowHero);
        EXPECT_GT(startGap, 3.0f);
        Advance(0.5f);
        EXPECT_TRUE(page->myHero->activeInHierarchy());
        EXPECT_LT(engine::Vec3::Distance(page->myHero->transform().localPosition, page->pointShowHero), startGap - 1.0f);
        Advance(0.5f);
        EXPECT_EQ(Label(page->textHighScore), std::to_string(engine::Mathf::RoundToInt(best)));
        Advance(1.5f);
        EXPECT_TRUE(page->arrived());

        if (c.back)
            PressBack();
        else
            Press(page_name::kHighScore, "TapToContinue");
        EXPECT_FALSE(Shown(page_name::kHighScore));
        EXPECT_FALSE(page->stage->activeInHierarchy()) << "the stage outlived its page";
        EXPECT_EQ(Modules::pages.ShownPage(), std::string(c.next));
        const std::vector<std::string> seen = PagesSeen();
        EXPECT_NE(std::find(seen.begin(), seen.end(), "highScore"), seen.end()) << ::testing::PrintToString(seen);
        if (c.boxes > 0) {
            EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
        }
        if (c.boxes > 0)
            Modules::pages.Open(page_name::kHome);
        else
            GoHomeFromTheResults();
    }
    ExpectNothingLogged();
}

// A run that only equals the best is no new best: the new-best page is skipped.
TEST_F(AfterRunTest, ARunEqualToTheBestGoesStraightOn) {
    Modules::bonusFirst = 1;
    StartRun();
    CrashAndWaitForTheOffer();
    Modules::scorePlayer = Modules::totalScore;
    Press(page_name::kSaveMe, "PanelOutsideClick");
    EXPECT_FALSE(Shown(page_name::kHighScore));
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
}

// The back key answers what the run's end shows, one press for one thing: the not-enough-keys
// dialog, the first run's bonus, the new-best page, the results page; the press that leaves the
// last opens nothing on the home screen.
TEST_F(AfterRunTest, EachBackPressAnswersOneThingOfTheRunsEnd) {
    HaveKeys(0);
    StartRun();
    CrashAndWaitForTheOffer();
    Modules::scorePlayer = Modules::totalScore + 500.0f;
    Press(page_name::kSaveMe, "ButtonSaveMeClick");
    Advance(0.5f);
    const std::vector<std::string_view> steps = {page_name::kNotEnoughKeys, page_name::kBonusFirst,
                                                 page_name::kHighScore, page_name::kAchievement};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i]);
        ASSERT_TRUE(Shown(steps[i]));
        PressBack();
        EXPECT_FALSE(Shown(steps[i]));
        if (i + 1 < steps.size()) {
            EXPECT_TRUE(Shown(steps[i + 1])) << "one press answered two";
        }
        Advance(0.5f);
    }
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kHome));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FALSE(Shown("mesSetting")) << "the last press opened the settings too";
    EXPECT_EQ(events.Take<event::RunEnded>().size(), 1u);
}

// The pages that bring on their own copy of the character hide the crashed runner lying on the
// track behind them, so the player sees one character; the home screen brings the runner back.
TEST_F(AfterRunTest, ThePagesWithTheirOwnCharacterHideTheCrashedRunner) {
    Modules::bonusFirst = 1;
    StartRun();
    CrashAndWaitForTheOffer();
    EXPECT_TRUE(RunnerShown()) << "the offer shows the crash itself";
    Modules::scorePlayer = Modules::totalScore + 500.0f;
    Press(page_name::kSaveMe, "PanelOutsideClick");
    ASSERT_TRUE(Shown(page_name::kHighScore));
    EXPECT_FALSE(RunnerShown()) << "the new-best page";
    Advance(1.0f);
    Press(page_name::kHighScore, "TapToContinue");
    ASSERT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
    EXPECT_FALSE(RunnerShown()) << "the results page";
    GoHomeFromTheResults();
    EXPECT_TRUE(RunnerShown()) << "the home screen";
    FindPart<PageMainGame>()->ButtonRankingClick();
    Frame();
    EXPECT_FALSE(RunnerShown()) << "the results page from the menu";
    Press(page_name::kAchievement, "ButtonGoHomeClick");
    EXPECT_TRUE(RunnerShown()) << "the home screen again";
}

// The results page's PLAY after a run that was continued once starts a new run: its counters
// start again, the keys are what the continue left, and the next continue costs one key again.
TEST_F(AfterRunTest, PlayOnTheResultsPageStartsAFreshRun) {
    Modules::bonusFirst = 1;
    HaveKeys(3);
    StartRun();
    CrashAndWaitForTheOffer();
    Press(page_name::kSaveMe, "ButtonSaveMeClick");
    Advance(0.5f);
    ASSERT_EQ(Modules::timeSaveMe, 1);
    Modules::coinPlayer = 37;
    Modules::totalMysteryBox = 0;
    CrashAndWaitForTheOffer();
    EXPECT_EQ(Label(Offer().textKey), "2");
    Press(page_name::kSaveMe, "PanelOutsideClick");
    ASSERT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
    Press(page_name::kAchievement, "ButtonPlayClick");
    for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_LT(Modules::scorePlayer, 100.0f);
    EXPECT_EQ(StockLedger::Held(Stock::keys), 2);
    EXPECT_TRUE(RunOverlayShown());
    EXPECT_TRUE(RunnerShown());
    CrashAndWaitForTheOffer();
    EXPECT_EQ(Label(Offer().textKey), "1");
    EXPECT_EQ(Label(Offer().totalTextKey), "2");
}

// A finger on the continue button that comes up in the frame the countdown runs out is too late:
// the run ends once and no key is paid; one step earlier it is in time.
TEST_F(AfterRunTest, AContinueLiftedAsTheCountdownEndsIsTooLate) {
    Modules::bonusFirst = 1;
    struct Case {
        const char* name;
        int stepsLeftAtPress;  // countdown steps still to go when the finger goes down
        bool revived;
    } cases[] = {{"a step before the end", 2, true}, {"in the frame of the end", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HaveKeys(3);
        GameEventReader ends{true};  // a reader of its own: Take reads past every other kind
        StartRun();
        CrashAndWaitForTheOffer();
        MessageSaveMe& offer = Offer();
        constexpr float kStep = 0.02f;  // one fixed step a frame
        while (offer.tunTime < offer.totalTime - c.stepsLeftAtPress) Frame(kStep);
        engine::Input& input = engine::Input::Current();
        const engine::Vector2 button(240.0f, 508.0f);  // the continue button, in the window
        input.InjectTouch(engine::TouchPhase::Began, button.x, button.y);
        input.NewFrame();
        Frame(kStep);
        input.InjectTouch(engine::TouchPhase::Ended, button.x, button.y);
        input.NewFrame();
        Frame(kStep);
        input.NewFrame();
        Advance(0.5f);
        EXPECT_EQ(events.Take<event::Revived>().size(), c.revived ? 1u : 0u);
        EXPECT_EQ(StockLedger::Held(Stock::keys), c.revived ? 2 : 3);
        if (c.revived) {
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            EXPECT_EQ(ends.Take<event::RunEnded>().size(), 0u);
            Modules::timeSaveMe = 0;
            Hero().ColliderWithBarrier(TypeFalling::front);
            for (int frame = 0; frame < 60 * 3 && !Shown(page_name::kSaveMe); ++frame) Frame();
            Press(page_name::kSaveMe, "PanelOutsideClick");
        }
        EXPECT_EQ(ends.Take<event::RunEnded>().size(), 1u);
        GoHomeFromTheResults();
    }
}

// Once the runner has crashed the run cannot be paused: the pause button, still on screen until
// the offer opens, does nothing (as the back key), so its home button cannot end the run past
// the offer, the bonus and the pages that follow.
TEST_F(AfterRunTest, TheCrashedRunCannotBePaused) {
    Modules::bonusFirst = 1;
    StartRun();
    Modules::coinPlayer = 50;
    const int coins = Modules::totalCoin;
    Hero().ColliderWithBarrier(TypeFalling::front);
    Frame();
    ASSERT_TRUE(RunOverlayShown());
    auto* pause = FindPart<PageMainGame>()->buttonPause->GetComponent<engine::Button>();
    ASSERT_TRUE(pause && pause->gameObject().activeInHierarchy());
    pause->Click();
    Frame();
    EXPECT_FALSE(Shown("mesPauseGame"));
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    for (int frame = 0; frame < 60 * 3 && !Shown(page_name::kSaveMe); ++frame) Frame();
    ASSERT_TRUE(Shown(page_name::kSaveMe));
    Press(page_name::kSaveMe, "PanelOutsideClick");
    EXPECT_EQ(events.Take<event::RunEnded>().size(), 1u);
    EXPECT_EQ(Modules::totalCoin, coins + 50);
    GoHomeFromTheResults();
}
