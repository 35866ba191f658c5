// Power-up timer panels, run rewards and the run's banners through the real main scene: the
// runner's power-ups open the panels, which drop into their slots on 2-D bodies, drain, restack
// and end their power-ups.
#include "MainSceneRunFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/World2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/bot/RunnerBot.h"
#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneLookup.h"
#include "game/economy/ButtonItemBuy.h"
#include "game/localisation/AllLanguages.h"
#include "game/runner/HeroController.h"
#include "game/runner/PanelShowUseItem.h"
#include "game/runner/TimerPanels.h"
#include "game/track/TerrainCatalogue.h"
#include "game/track/TerrainController.h"
#include "game/ui/Gradient.h"
#include "game/ui/PageMainGame.h"

#include <algorithm>
#include <vector>

namespace {

// Expected texts go through the current language as well, so the checks hold whichever column is
// chosen.
const std::string& InLanguage(const LangRow& row) { return row[static_cast<std::size_t>(AllLanguages::CurrentIndex())]; }

// The reward pop-up and both run banners keep their elements under the root's second child. In the
// pop-up 0 is the icon, 1 the amount and 2 the title; in the race banner 0 is the headline, 1 the
// message and 2 the bonus.
engine::GameObject* Element(engine::GameObject* banner, int index) {
    return &banner->transform().GetChild(1)->GetChild(index)->gameObject();
}

engine::Text& LabelOf(engine::GameObject* object) { return *object->GetComponent<engine::Text>(); }

}  // namespace

// Gives the hero power-ups directly instead of waiting for the track to offer them, then looks up
// the resulting panels by kind among the children of Modules::containMesItems. Much of the state
// is static in Modules, so totals and levels that matter at the start of a run are set before
// StartRun.
class TimerPanelsTest : public MainSceneRunTest {
protected:
    TimerPanelsTest() {
        // No boosters unless a test gives some: the panels start in the left column.
        Modules::totalHeadStart = Modules::totalScoreBooster = 0;
    }

    // With the bot steering from then on, unless the run is to crash.
    void StartRun(bool steer = true) {
        Modules::totalSkis = 0;  // the steering bot rides a board when it has one: no extra panel
        MainSceneRunTest::StartRun();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        // One bot serves the whole test, also when it resets the game and starts another run.
        // Passing false doesn't remove a bot that an earlier start made.
        if (steer && !bot) bot = engine.CreateGameObject("RunnerBot")->AddComponent<RunnerBot>();
    }
    // The panel is open as soon as this returns; no frame has to pass before Panels() finds it.
    void Take(TypeItems kind) { OnMainCharacter<HeroController>()->RunFunctionItem(kind, 0.0f, false); }

    // Returns a fresh list, so a caller may close panels while walking through it.
    std::vector<PanelShowUseItem*> Panels() const {
        std::vector<PanelShowUseItem*> found;
        for (engine::Transform* child : Modules::containMesItems->transform().children())
            if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>();
                panel && !panel->destroyed() && child->gameObject().activeSelf())
                found.push_back(panel);  // open or closing; put-away ones wait hidden
        return found;
    }
    // A closing panel is still found; null means that no panel of the kind is open or closing.
    PanelShowUseItem* PanelOf(TypeItems kind) const {
        for (PanelShowUseItem* panel : Panels())
            if (panel->codeItemNow == kind) return panel;
        return nullptr;
    }
    static float Y(const PanelShowUseItem* panel) { return panel->transform().localPosition.y; }
    // Panels of the left column are anchored to the left edge of their container, where the
    // anchor's x is 0.
    static bool LeftColumn(const PanelShowUseItem* panel) {
        return panel->GetComponent<engine::RectTransform>()->anchorMin.x == 0.0f;
    }

    RunnerBot* bot = nullptr;
    engine::World2D panels2d{engine};
    GameEventReader events{true};
};

// Even slots lie in the left column and odd ones in the right. Without a head start three panels
// take 0, 1 and 2, so left, right, left. With one head start they take 1, 3 and 5 and stay in the
// right column.
TEST_F(TimerPanelsTest, PowerUpsTakeSlotsByColumnDropIntoThemAndShowTheirIcons) {
    struct Case {
        int headStarts;
        int slots[3];
    };
    ASSERT_EQ(Modules::listIconItem.size(), 6u);
    for (const Case& c : {Case{0, {0, 1, 2}}, Case{1, {1, 3, 5}}}) {
        SCOPED_TRACE(c.headStarts);
        Modules::totalHeadStart = c.headStarts;
        StartRun();
        const TypeItems kinds[] = {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint};
        // Positions in listIconItem of the pictures for the three kinds above, in the same order.
        const std::size_t icons[] = {1, 2, 4};
        for (TypeItems kind : kinds) Take(kind);
        ASSERT_EQ(Panels().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            PanelShowUseItem* panel = PanelOf(kinds[i]);
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->numberSlot, c.slots[i]);
            EXPECT_EQ(LeftColumn(panel), c.slots[i] % 2 == 0);
            EXPECT_GT(Y(panel), panel->RestingY() + 100.0f);  // it starts high above its slot
            auto* icon = Modules::GetChildGameObject(&panel->gameObject(), "Icon")->GetComponent<engine::Image>();
            EXPECT_EQ(icon->sprite, Modules::listIconItem[icons[i]]);
        }
        Advance(1.0f);
        for (PanelShowUseItem* panel : Panels()) {
            EXPECT_NEAR(Y(panel), panel->RestingY(), 0.5f) << ToString(panel->codeItemNow);
            EXPECT_TRUE(panel->GetComponent<engine::Body2D>()->resting())
                << Y(panel) << " " << panel->GetComponent<engine::Body2D>()->velocity().y;
            EXPECT_LT(panel->imgProgressBar->fillAmount, 1.0f);
            // The shortest draw is 5 s, or 250 steps. One second uses 50 of them and leaves 0.8 of
            // the bar, so 0.7 holds for each possible draw.
            EXPECT_GT(panel->imgProgressBar->fillAmount, 0.7f);
        }
        for (PanelShowUseItem* panel : Panels()) panel->RemovePanel(false);
        Advance(0.5f);
        EXPECT_TRUE(Panels().empty());
        // Ends this run so that the next case starts with its own number of head starts and free
        // slots.
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
}

TEST_F(TimerPanelsTest, APanelPopsInAndARepeatedPickUpRestartsItWithANewDraw) {
    StartRun();
    Take(TypeItems::magnet);
    Frame();
    PanelShowUseItem* panel = PanelOf(TypeItems::magnet);
    ASSERT_TRUE(panel);
    auto* animator = panel->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_LT(panel->transform().localScale.x, 1.0f);  // still growing
    // The range in seconds at level 0. The draw is counted in steps of 0.02 s, hence 5 * 50 = 250
    // up to 10 * 50 = 500 below.
    EXPECT_EQ(panel->timeUseItem, engine::Vector2(5.0f, 10.0f));
    EXPECT_GE(panel->totalTime, 250);
    EXPECT_LE(panel->totalTime, 500);
    EXPECT_EQ(panel->totalTime % 50, 0);  // whole seconds of 50 steps
    Advance(1.0f);
    EXPECT_TRUE(animator->IsInState("Shown"));
    // One second is 50 steps; the margin of 2 allows for frames that don't line up with the steps.
    EXPECT_NEAR(panel->runTimeCool, 50, 2);

    // Raised in the middle of the run: the second pick-up must read the level anew. Ten levels add
    // 30 s to both ends, so the range becomes 35 to 40 s and the least draw 35 * 50 = 1750 steps.
    Modules::levelUpgradeMagnet = 10;
    Take(TypeItems::magnet);
    Frame();
    ASSERT_EQ(Panels().size(), 1u);
    // The open panel is reused: same object and same slot, with its count and its opening
    // animation begun again.
    EXPECT_EQ(PanelOf(TypeItems::magnet), panel);
    EXPECT_LE(panel->runTimeCool, 1);
    EXPECT_EQ(panel->timeUseItem, engine::Vector2(35.0f, 40.0f));
    EXPECT_GE(panel->totalTime, 1750);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_EQ(panel->numberSlot, 0);
}

// Closing with RemovePanel(true) ends the power-up only after a delay. A pick-up within that delay
// must call off the pending end, or the new magnet would be lost along with the old panel.
TEST_F(TimerPanelsTest, APowerUpTakenAgainWhileItsPanelClosesKeepsThePanelAndThePowerUp) {
    StartRun();
    Take(TypeItems::magnet);
    Advance(0.5f);
    PanelShowUseItem* panel = PanelOf(TypeItems::magnet);
    ASSERT_TRUE(panel);
    panel->RemovePanel(true);
    Advance(0.1f);
    ASSERT_TRUE(panel->GetComponent<engine::Animator>()->IsInState("Close"));
    Take(TypeItems::magnet);
    // Runs well past the 0.3 s at which the close would have ended the magnet.
    Advance(0.5f);
    EXPECT_EQ(PanelOf(TypeItems::magnet), panel);
    EXPECT_TRUE(Modules::useMagnet) << "the close begun before the magnet was taken again ended it";
}

TEST_F(TimerPanelsTest, WhenALowerPanelClosesTheOnesAboveInItsColumnDropASlot) {
    StartRun();
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint}) Take(kind);
    Advance(0.8f);
    PanelShowUseItem* lower = PanelOf(TypeItems::sneaker);
    PanelShowUseItem* upper = PanelOf(TypeItems::xpoint);
    PanelShowUseItem* other = PanelOf(TypeItems::magnet);
    ASSERT_TRUE(lower && upper && other);
    ASSERT_EQ(upper->numberSlot, 2);
    // Slot 2 is the second place in the left column and rests at 60; slot 0 below it rests at 0.
    EXPECT_NEAR(Y(upper), 60.0f, 0.5f);
    const float otherY = Y(other);

    lower->RemovePanel(true);
    Advance(0.1f);
    EXPECT_TRUE(lower->GetComponent<engine::Animator>()->IsInState("Close"));
    EXPECT_TRUE(Modules::usePower);  // the power-up goes with the panel, 0.3 s after it closes
    // Together with the 0.1 s above this makes 0.4 s, past the 0.3 s after which the power-up
    // ends.
    Advance(0.3f);
    EXPECT_FALSE(Modules::usePower);
    EXPECT_EQ(PanelOf(TypeItems::sneaker), nullptr);
    // The slot changes from 2 to 0 at once, while the panel itself still has to fall. Slot 1
    // belongs to the other column and is not considered.
    EXPECT_EQ(upper->numberSlot, 0);
    EXPECT_EQ(other->numberSlot, 1);  // the other column stays
    EXPECT_LT(Y(upper), 60.0f);       // on its way down
    Advance(0.8f);
    // A crash would take the panels away, so the resting heights below mean something only while
    // the run goes on.
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_NEAR(Y(upper), 0.0f, 0.5f);
    EXPECT_TRUE(upper->GetComponent<engine::Body2D>()->resting());
    EXPECT_NEAR(Y(other), otherY, 0.5f);
    EXPECT_TRUE(Modules::useXPoint);
    EXPECT_TRUE(Modules::useMagnet);
}

// During a flight the other panels stand still: the magnet keeps its count and its bar, and goes
// on being useful after the landing. The jetpack's own panel counts on at 50 steps a second.
TEST_F(TimerPanelsTest, OnlyTheFlightsOwnPanelCountsDuringAFlight) {
    StartRun();
    Take(TypeItems::magnet);
    // Lets the magnet's count and bar move away from their starting values, so that a reset would
    // show as well as a drain.
    Advance(0.5f);
    Take(TypeItems::jetpack);
    Frame();
    ASSERT_TRUE(Modules::useRocket);
    PanelShowUseItem* magnet = PanelOf(TypeItems::magnet);
    PanelShowUseItem* jetpack = PanelOf(TypeItems::jetpack);
    ASSERT_TRUE(magnet && jetpack);
    const int magnetCount = magnet->runTimeCool;
    const int jetpackCount = jetpack->runTimeCool;
    const float fill = magnet->imgProgressBar->fillAmount;
    Advance(2.0f);
    // The shortest jetpack draw at level 0 is 5 s, so the flight must still be on after 2 s.
    ASSERT_TRUE(Modules::useRocket);
    EXPECT_EQ(magnet->runTimeCool, magnetCount);
    EXPECT_EQ(magnet->imgProgressBar->fillAmount, fill);
    // Two seconds of 50 steps each.
    EXPECT_NEAR(jetpack->runTimeCool - jetpackCount, 100, 2);
}

// No frame passes between the two pick-ups, so the second flight replaces the first before the
// first panel has been updated even once. Both orders are tried, since each flight has its own
// flag.
TEST_F(TimerPanelsTest, OfTwoFlightsStartedInOneFrameOnlyTheSecondKeepsAPanel) {
    struct Case {
        TypeItems first, second;
        // The flag of the second flight, the one that must still be on after both pick-ups.
        bool* flying;
    };
    for (const Case& c : {Case{TypeItems::jetpack, TypeItems::hoverbike, &Modules::useCable},
                          Case{TypeItems::hoverbike, TypeItems::jetpack, &Modules::useRocket}}) {
        SCOPED_TRACE(ToString(c.first));
        StartRun();
        Take(c.first);
        Take(c.second);
        Advance(0.5f);
        EXPECT_FALSE(PanelOf(c.first)) << "the first flight's panel was reopened";
        PanelShowUseItem* survivor = PanelOf(c.second);
        ASSERT_TRUE(survivor);
        EXPECT_TRUE(*c.flying);
        // It comes down when its own time is up.
        const float left = static_cast<float>(survivor->totalTime - survivor->runTimeCool) * 0.02f;
        Advance(left + 0.5f);
        EXPECT_FALSE(OnMainCharacter<HeroController>()->FlightPanelOpen());
        // The flight's flag may outlast its panel while the hero comes down, so it gets 3 s more
        // before the check.
        Advance(3.0f);
        EXPECT_FALSE(*c.flying);
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
}

// A crash clears the panels without ending what they stood for. Closing them the usual way would
// switch the power-ups off and report their end, and neither may happen here.
TEST_F(TimerPanelsTest, ACrashTakesThePanelsAwayAndLeavesThePowerUps) {
    Modules::levelUpgradeMagnet = Modules::levelUpgradeXPoint = 10;  // they outlast the run
    StartRun(false);
    Take(TypeItems::magnet);
    Take(TypeItems::xpoint);
    ASSERT_EQ(Panels().size(), 2u);
    // Throws away end events gathered so far, so that the empty check below speaks of the crash
    // alone.
    events.Take<event::PowerUpEnded>();
    // Unsteered, the hero stays in his lane until something stops him. The limit of 3600 frames
    // keeps the loop finite if nothing does.
    for (int frame = 0; frame < 60 * 60 && Modules::statusGame == StatusGame::play; ++frame) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::over) << "the middle lane never met an obstacle";
    Advance(0.1f);
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(Modules::useMagnet);
    EXPECT_TRUE(Modules::useXPoint);
    EXPECT_TRUE(events.Take<event::PowerUpEnded>().empty());
    // The panels' bodies must leave the 2-D world too, not just be hidden.
    EXPECT_EQ(panels2d.bodyCount(), 0u);
}

TEST_F(TimerPanelsTest, TheBoardsPanelCountsBoardsLeftAndClosingItRemovesTheBoardLater) {
    StartRun();
    // Set after StartRun, which puts the number of boards to 0.
    Modules::totalSkis = 3;
    OnMainCharacter<HeroController>()->UseSkis();
    ASSERT_TRUE(Modules::useSkis);
    PanelShowUseItem* panel = PanelOf(TypeItems::hoverboard);
    ASSERT_TRUE(panel);
    // Riding uses up one board at once, so 3 become 2 on the label.
    EXPECT_EQ(LabelOf(Modules::GetChildGameObject(&panel->gameObject(), "Number")).text, "2");
    EXPECT_EQ(panel->timeUseItem, engine::Vector2(10.0f, 12.0f));
    Advance(0.5f);
    panel->RemovePanel(true);
    // 0.25 s is still short of the 0.3 s delay; the 0.1 s that follows passes it, and the board
    // and its worn model go.
    Advance(0.25f);
    EXPECT_TRUE(Modules::useSkis);
    Advance(0.1f);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(Modules::WornModelUseItem(&OnMainCharacter<HeroController>()->gameObject(), "Skis"), nullptr);
}

TEST_F(TimerPanelsTest, DurationsGrowThreeSecondsALevel) {
    struct Case {
        TypeItems kind;
        int* level;
        engine::Vector2 base;
    };
    // Pairs each kind with the level it must read. Levels raised by earlier cases stay at 10, so a
    // kind that read one of those would fail its check at level 0.
    for (const Case& c : {Case{TypeItems::sneaker, &Modules::levelUpgradePower, {5, 10}},
                          Case{TypeItems::magnet, &Modules::levelUpgradeMagnet, {5, 10}},
                          Case{TypeItems::jetpack, &Modules::levelUpgradeRocket, {5, 10}},
                          Case{TypeItems::xpoint, &Modules::levelUpgradeXPoint, {5, 10}},
                          Case{TypeItems::hoverbike, &Modules::levelUpgradeCable, {5, 10}},
                          Case{TypeItems::hoverboard, &Modules::levelUpgradeSkis, {10, 12}}}) {
        SCOPED_TRACE(ToString(c.kind));
        *c.level = 0;
        EXPECT_EQ(TimerPanels::Duration(static_cast<int>(c.kind)), c.base);
        *c.level = 10;
        // Ten levels of 3 s add 30 to the shortest and the longest time alike: 5 to 10 s becomes
        // 35 to 40 s, and the board's 10 to 12 s becomes 40 to 42 s.
        EXPECT_EQ(TimerPanels::Duration(static_cast<int>(c.kind)), c.base + engine::Vector2(30.0f));
    }
}

TEST_F(TimerPanelsTest, RewardsRoundCoinsCapTheirKindsShowThePopUpAndItGoes) {
    struct Case {
        int kind;
        int before;
        int value;
        int* total;
        int after;
        const char* key;
    };
    // Coins are paid in hundreds, with halves going to the even hundred: 150 and 250 both pay 200.
    // At least 100 is paid, so 40 doesn't round away to nothing. The other kinds stop at a limit:
    // 9990 + 15 boards end at 9999, 8 + 10 head starts at 10.
    const Case cases[] = {
        {0, 0, 40, &Modules::totalCoin, 100, "SaveCoin"},
        {0, 100, 150, &Modules::totalCoin, 300, "SaveCoin"},
        {0, 0, 250, &Modules::totalCoin, 200, "SaveCoin"},
        {0, 0, 1049, &Modules::totalCoin, 1000, "SaveCoin"},
        {1, 3, 15, &Modules::totalKey, 18, "SaveKey"},
        {2, 9990, 15, &Modules::totalSkis, 9999, "SaveSkis"},
        {3, 8, 10, &Modules::totalHeadStart, 10, "SaveHeadStart"},
        {4, 5, 7, &Modules::totalScoreBooster, 7, "SaveScoreBooster"},
    };
    StartRun();
    engine::GameObject* popUp = Modules::panelBonus.get();
    ASSERT_TRUE(popUp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        *c.total = c.before;
        Modules::BonusMissionsChallenge(c.kind, "", c.value, {});
        EXPECT_EQ(*c.total, c.after);
        EXPECT_EQ(Saved(c.key), std::to_string(c.after));
        EXPECT_TRUE(popUp->activeSelf());
        // The label shows the rounded amount for coins, but for the other kinds the amount
        // offered: 9990 + 15 boards show "x15" although only 9 fit under the limit.
        const int granted = c.kind == 0 ? c.after - c.before : c.value;
        EXPECT_EQ(LabelOf(Element(popUp, 1)).text, "x" + std::to_string(granted));
        EXPECT_EQ(Element(popUp, 0)->GetComponent<engine::Image>()->sprite,
                  Modules::listIconBonus[static_cast<std::size_t>(c.kind)]);
        EXPECT_FALSE(Element(popUp, 2)->activeSelf());  // no title
    }
    Advance(1.5f);
    Modules::BonusMissionsChallenge(1, "Mission", 1, {});  // a new reward shows it for longer
    EXPECT_EQ(LabelOf(Element(popUp, 2)).text, "Mission");
    Advance(1.5f);
    // 3 s after the last reward of the loop but 1.5 s after this one: the new reward has restarted
    // the time. One more second makes 2.5 s, and the pop-up is gone.
    EXPECT_TRUE(popUp->activeSelf());
    Advance(1.0f);
    EXPECT_FALSE(popUp->activeSelf());
}

TEST_F(TimerPanelsTest, ABoosterRewardRebuildsTheRunsBoosterButtonsAndNoneAtHome) {
    using Buttons = std::vector<std::pair<std::string, std::string>>;  // code, count shown
    // Reads the visible buttons in the order of their container, so the comparison covers order
    // and count as well as codes.
    auto shown = [] {
        Buttons buttons;
        for (engine::Transform* child : Modules::containButtonBuy->transform().children())
            if (auto* button = child->gameObject().GetComponent<ButtonItemBuy>(); button && child->gameObject().activeSelf())
                buttons.emplace_back(button->codeItem,
                                     LabelOf(Modules::GetChildGameObject(&child->gameObject(), "Number")).text);
        return buttons;
    };
    struct Case {
        const char* what;
        int kind, value, headStarts, boosters;
        Buttons after;
    };
    const Case cases[] = {
        {"head starts, none before", 3, 2, 0, 0, {{"headStart", "2"}}},
        {"score boosters beside a head start", 4, 3, 1, 0, {{"headStart", "1"}, {"scoreBooster", "3"}}},
        {"more head starts", 3, 1, 2, 1, {{"headStart", "3"}, {"scoreBooster", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Modules::totalHeadStart = c.headStarts;
        Modules::totalScoreBooster = c.boosters;
        StartRun(false);
        // Allowed by hand before the reward, so the check below shows whether rebuilding the
        // buttons took it away again.
        Modules::SetAllowHoverbike(true);
        Modules::BonusMissionsChallenge(c.kind, "", c.value, {});
        Frame();
        EXPECT_EQ(shown(), c.after);
        EXPECT_TRUE(Modules::allowUseHoverbike) << "a rebuild must not lock the head start";
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
    // At home the reward is only saved: the next run builds its buttons once.
    Modules::totalHeadStart = Modules::totalScoreBooster = 0;
    Modules::BonusMissionsChallenge(3, "", 1, {});
    Frame();
    // With no run going on the reward must not create a button. The next start then shows exactly
    // one; a button made here as well would appear twice.
    EXPECT_EQ(shown(), Buttons{});
    StartRun(false);
    Frame();
    EXPECT_EQ(shown(), (Buttons{{"headStart", "1"}}));
}

TEST_F(TimerPanelsTest, TheRaceBannerPaysItsBonusAndTheBonusRoadBannerLeavesItsWinBanner) {
    engine::GameObject* race = Modules::panelTextEffectWinLose.get();
    engine::GameObject* road = Modules::panelTextEffectBonus.get();
    ASSERT_TRUE(race && road);
    StartRun();
    // Cleared after the start of the run, so the totals below come from the banners alone.
    Modules::totalCoin = 0;
    Modules::ShowMessageWinLose(0, "Top 10", 0);  // a milestone without a bonus: the headline only
    EXPECT_TRUE(race->activeSelf());
    EXPECT_EQ(LabelOf(Element(race, 0)).text, InLanguage(AllLanguages::playYouWin));
    EXPECT_EQ(Element(race, 0)->GetComponent<Gradient>()->EndColor, engine::Color(0, 1, 0, 1));
    EXPECT_FALSE(Element(race, 1)->activeSelf());
    EXPECT_FALSE(Element(race, 2)->activeSelf());
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_TRUE(race->GetComponent<engine::Animator>()->IsInState("TextEffectWinLoseRun"));

    // Replaces the win banner while it still shows. The end colour tells the two apart, green for
    // a win and red for a loss, and the bonus is paid and saved with a loss too.
    Modules::ShowMessageWinLose(1, "Top 10", 500);
    EXPECT_EQ(LabelOf(Element(race, 0)).text, InLanguage(AllLanguages::playYouLose));
    EXPECT_EQ(Element(race, 0)->GetComponent<Gradient>()->EndColor, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(LabelOf(Element(race, 1)).text, "Top 10");
    EXPECT_EQ(LabelOf(Element(race, 2)).text, "+500 " + InLanguage(AllLanguages::playCoins));
    EXPECT_EQ(Modules::totalCoin, 500);
    EXPECT_EQ(Saved("SaveCoin"), "500");

    Modules::ShowMessageBonusRoad(0);
    Advance(0.5f);
    Modules::ShowMessageBonusRoad(2);  // ignored while the win banner shows
    EXPECT_EQ(LabelOf(Element(road, 0)).text, InLanguage(AllLanguages::playWinTop));
    EXPECT_EQ(Element(road, 1)->GetComponent<Gradient>()->EndColor, engine::Color(0, 1, 0, 1));
    // With the 0.5 s above this makes 3 s, enough for both banners to finish and hide.
    Advance(2.5f);  // stamp, hold, fade
    EXPECT_FALSE(road->activeSelf());
    EXPECT_FALSE(race->activeSelf());

    Modules::ShowMessageBonusRoad(2);
    EXPECT_EQ(LabelOf(Element(road, 0)).text, InLanguage(AllLanguages::playBonus));
    EXPECT_EQ(LabelOf(Element(road, 1)).text, InLanguage(AllLanguages::playRoad));
    EXPECT_EQ(Element(road, 0)->GetComponent<Gradient>()->EndColor, engine::Color(1, 0.59f, 0, 1));
    Advance(1.0f);
    Modules::ShowMessageBonusRoad(2);  // a bonus banner showing restarts
    // Close to 0 after a whole second of play means the animation began again rather than running
    // on.
    EXPECT_LT(road->GetComponent<engine::Animator>()->normalizedTime(), 0.05f);
    EXPECT_EQ(Modules::oldTypeMessage, 2);
}

TEST_F(TimerPanelsTest, TheBonusRoadsForwardRunOpensWithItsBanner) {
    StartRun();
    OnMainCamera<TerrainController>()->SetBonusScene();
    // The bonus road doesn't start at once after the request, so frames run until its flag turns
    // on, at most 1200 of them. The banner must be up by the end of that same frame.
    for (int frame = 0; frame < 60 * 20 && !Modules::startBonusRoad; ++frame) Frame();
    ASSERT_TRUE(Modules::startBonusRoad);
    EXPECT_TRUE(Modules::panelTextEffectBonus->activeSelf());
    EXPECT_EQ(LabelOf(Element(Modules::panelTextEffectBonus.get(), 0)).text, InLanguage(AllLanguages::playBonus));
}

TEST_F(TimerPanelsTest, TheFirstGameBonusPaysAndUnlocksItsBoardOnce) {
    Modules::totalCoin = 10;
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        // Hidden by hand before each call, so that a box seen afterwards was opened by this call.
        // That is what tells the second call from the first.
        Modules::pages.Root("bonusFirstBox")->SetActive(false);
        Modules::ShowBonusFirst();
        // The same total both times: 10 + 5000 = 5010 after the first call, and the second adds
        // nothing.
        EXPECT_EQ(Modules::totalCoin, 10 + 5000);
        EXPECT_EQ(Saved("SaveCoin"), std::to_string(10 + 5000));
        EXPECT_EQ(std::count(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(), "002"), 1);
        EXPECT_EQ(Modules::bonusFirst, 1);
        EXPECT_EQ(Modules::pages.Root("bonusFirstBox")->activeSelf(), time == 1);
    }
    EXPECT_NE(Saved("SaveSkisUnlock").find("002"), std::string::npos);
    // The first field of the saved text agrees with bonusFirst, so the bonus counts as given after
    // a restart as well.
    EXPECT_EQ(Saved("SaveBonusWinFirst").substr(0, 2), "1;");
}
