// Power-ups, pick-ups and the coin attractors on the real main scene: the runner in a real run
// takes items through its trigger and its power-up entry points.
#include "MainSceneRunFixture.h"
#include "game/core/SceneLookup.h"
#include "game/economy/Ledger.h"

#include "engine/core/AssetPaths.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/content/RunnerTestScene.h"
#include "game/content/TrackSegments.h"
#include "game/content/models/Pickups.h"
#include "game/core/GameEvents.h"
#include "game/runner/HeroController.h"
#include "game/runner/MagnetController.h"
#include "game/runner/MoveToMagnet.h"
#include "game/runner/PanelShowUseItem.h"
#include "game/runner/RunnerCommands.h"
#include "game/track/HighItemsController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainCatalogue.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/ui/PageAchievement.h"
#include "game/ui/PageMainGame.h"

#include <algorithm>

using engine::GameObject;
using engine::Vector3;

// Drives the runner of a real run through the entry points of its HeroController, then reads the
// outcome from the Modules globals, the models worn, the timer panels, the floating texts, the
// saved values and the logged events. A usual case calls StartRun, then HoldTheWorld if the track
// must not interfere, then acts and lets frames pass before it checks. Cases that loop over
// several runs end each round with ResetGame and a frame, so that the next StartRun begins from
// home again.
class PowerUpsTest : public MainSceneRunTest {
protected:
    // A failed ASSERT in here leaves only this helper, not the test that called it: the failure is
    // recorded and the test goes on with its next line.
    void StartRun() {
        MainSceneRunTest::StartRun();
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
    }
    // The world stands still under the runner, who keeps running in place: nothing on the
    // track comes at it while a case plays out.
    static void HoldTheWorld() { Modules::speedGame = 0.0f; }

    static HeroController& Hero() { return *OnMainCharacter<HeroController>(); }
    // The power-up model of that name the runner has on now.
    static GameObject* Model(const char* name) { return Modules::WornModelUseItem(Modules::mainCharacter.get(), name); }
    // Returned by value, so a position kept in a local stays where it was read while the runner
    // moves on. Cases that place several things around one point rely on that.
    static Vector3 RunnerAt() { return Modules::mainCharacter->transform().position(); }

    // Timer panels of a kind on the overlay (a closing one still counts until it is gone).
    static int Panels(TypeItems kind) {
        int n = 0;
        // Looks at direct children of the overlay. The condition is a bool added to n as 0 or 1,
        // so a panel of another kind, one marked as destroyed or one switched off adds nothing.
        for (engine::Transform* child : Modules::containMesItems->transform().children())
            if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>())
                n += panel->codeItemNow == kind && !panel->destroyed() && child->gameObject().activeSelf();
        return n;
    }
    // The floating "+N" texts showing under the effect layer.
    static std::vector<GameObject*> Floating() {
        std::vector<GameObject*> shown;
        // Labels that are switched off are passed over, so an idle one under the layer does not
        // count as showing.
        for (engine::Transform* child : Modules::containEffectAddPoint->transform().children())
            if (child->gameObject().activeSelf()) shown.push_back(&child->gameObject());
        return shown;
    }
    // Their texts, of those that were not showing `before`.
    static std::vector<std::string> FloatingSince(const std::vector<GameObject*>& before) {
        // Labels are told apart by object, not by text: one that was already showing in `before`
        // is skipped even if its text has changed since. Take `before` right ahead of the action
        // and call this straight after it.
        std::vector<std::string> texts;
        for (GameObject* object : Floating()) {
            if (std::find(before.begin(), before.end(), object) != before.end()) continue;
            // The text may sit on the floating object itself or further down, and CollectTexts
            // starts below the object it is given, so both places are read.
            if (auto* label = object->GetComponent<engine::Text>()) texts.push_back(label->text);
            CollectTexts(object, texts);
        }
        // Empty labels are dropped, which lets a case compare the result with exactly the one text
        // it expects.
        texts.erase(std::remove(texts.begin(), texts.end(), std::string()), texts.end());
        return texts;
    }
    // Walks depth first through everything below the object, but not the object itself. Children
    // that are switched off are read too, and a null object adds nothing.
    static void CollectTexts(GameObject* object, std::vector<std::string>& out) {
        if (!object) return;
        for (engine::Transform* child : object->transform().children()) {
            if (auto* label = child->gameObject().GetComponent<engine::Text>()) out.push_back(label->text);
            CollectTexts(&child->gameObject(), out);
        }
    }

    // A coin as the track builds one, standing free at a world point; revealed or waiting.
    static ItemInformation* Coin(GameObject* parent, const Vector3& at, bool revealed) {
        GameObject* root = model::BuildPickup(model::Pickup::Coin, parent);
        // Set once the coin has its parent and in world coordinates, so `at` means the same under
        // a segment as it does with no parent.
        root->transform().SetPosition(at);
        auto* item = root->AddComponent<ItemInformation>();
        item->typeItem = TypeItems::coin;
        item->meshShow = Modules::GetChildGameObject(root, "Show");
        AddPickupTrigger(*root, TypeItems::coin);
        // Only the children are switched; the root stays active either way. An unrevealed coin
        // therefore still reports activeSelf as true, and cases use that to tell it from a coin
        // that was taken.
        for (engine::Transform* child : root->transform().children()) child->gameObject().SetActive(revealed);
        return item;
    }
    // Needs at least one segment on show, since front() of an empty list is undefined; call it
    // after StartRun.
    static GameObject* FirstSegment() { return &OnMainCamera<TerrainController>()->listShowTerrain.front()->gameObject(); }

    // Shared by the whole test. Where earlier events would disturb a count, a case calls Take once
    // and ignores the result before the part it measures.
    GameEventReader events{true};
};

// The steps build on one another, so their order matters. Doubling is kept as an amount added: x2
// on three adds 3 and gives 6, a booster then makes it 7, and the end of x2 takes the same 3 back
// to leave 4, not half of seven.
TEST_F(PowerUpsTest, MultiplierDoublesOnceAddsBoughtBoostersAndGivesBackOnlyWhatItAdded) {
    StartRun();
    HoldTheWorld();
    // In rows with endX2 set, kind and bought are not read; the coin there only fills the field.
    struct Step {
        const char* what;
        TypeItems kind;
        bool bought;
        bool endX2;
        int multiplier;
        const char* floating;  // "" when nothing floats up
    };
    const Step steps[] = {
        {"x2", TypeItems::xpoint, false, false, 2, "+1"},
        {"x2 again", TypeItems::xpoint, false, false, 2, ""},
        {"x2 ends", TypeItems::coin, false, true, 1, ""},
        {"booster", TypeItems::scoreBooster, true, false, 2, "+1"},
        {"second booster", TypeItems::scoreBooster, true, false, 3, "+1"},
        {"x2 on three", TypeItems::xpoint, false, false, 6, "+3"},
        {"booster during x2", TypeItems::scoreBooster, true, false, 7, "+1"},
        {"x2 ends on seven", TypeItems::coin, false, true, 4, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::vector<GameObject*> before = Floating();
        if (s.endX2) {
            Hero().RemoveProgress(TypeItems::xpoint);
        } else {
            Hero().RunFunctionItem(s.kind, 0.0f, s.bought);
        }
        // Read before any frame runs, while the labels that were showing earlier are still the
        // ones listed in `before`.
        const std::vector<std::string> shown = FloatingSince(before);
        // Tests the first character, so "" means that no new text may have appeared.
        if (*s.floating) {
            EXPECT_EQ(shown, std::vector<std::string>{s.floating});
        } else {
            // The streamed part is evaluated only when the check fails, and then shown has an
            // element, so front() is never called on an empty list.
            EXPECT_TRUE(shown.empty()) << shown.front();
        }
        Advance(0.5f);  // the label follows; a closed panel is gone
        EXPECT_EQ(Modules::xPointPlayer, s.multiplier);
        EXPECT_EQ(Modules::textXPointPlay->text, "x" + std::to_string(s.multiplier));
        // A booster opens no x2 panel of its own, but one taken during x2 must leave the panel
        // that is there: 0 for "booster", 1 for "booster during x2".
        EXPECT_EQ(Panels(TypeItems::xpoint), s.endX2 ? 0 : (s.kind == TypeItems::xpoint || Modules::useXPoint ? 1 : 0));
    }
}

TEST_F(PowerUpsTest, CollectedStocksStopAtTheirCaps) {
    StartRun();
    struct Case {
        TypeItems kind;
        int* stock;
        int cap;
    };
    // Each row points at the global counter itself, so the loop both sets the stock and reads it
    // live through the same pointer.
    for (const Case& c : {Case{TypeItems::hoverboard, &Modules::totalSkis, Modules::maxHoverboard},
                          Case{TypeItems::headStart, &Modules::totalHeadStart, Modules::maxHeadstart},
                          Case{TypeItems::scoreBooster, &Modules::totalScoreBooster, Modules::maxScorebooster}}) {
        SCOPED_TRACE(ToString(c.kind));
        *c.stock = c.cap - 1;
        // From one below the cap this reaches it exactly: with boards, 9998 becomes 9999.
        Hero().RunFunctionItem(c.kind, 0.0f, false);
        EXPECT_EQ(*c.stock, c.cap);
        // One more at the cap must change nothing, neither passing it nor wrapping round.
        Hero().RunFunctionItem(c.kind, 0.0f, false);
        EXPECT_EQ(*c.stock, c.cap);
    }
    // The loop compares against the constant itself and would pass with any cap, so the number for
    // boards is pinned here.
    EXPECT_EQ(Modules::maxHoverboard, 9999);
    EXPECT_EQ(Modules::xPointPlayer, 1);  // collected boosters go to the stock, not the score
}

TEST_F(PowerUpsTest, DoubleTapRidesABoardOnlyWhenOneIsOwnedAndNoFlightIsOn) {
    struct Case {
        const char* what;
        int boards;
        bool jetpack;
        bool rides;
    };
    // The jetpack row owns as many boards as the last one, so the flight alone makes the
    // difference between them.
    const Case cases[] = {
        {"no boards", 0, false, false},
        {"boards during a jetpack", 3, true, false},
        {"boards", 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Modules::totalSkis = c.boards;
        // The saved value is compared below even where nothing is ridden, so it has to match the
        // stock before the run starts.
        Ledger::Save(&Modules::totalSkis);
        StartRun();
        HoldTheWorld();
        if (c.jetpack) Hero().RunFunctionItem(TypeItems::jetpack, 0.0f, false);
        Frame();
        Hero().UseSkis();
        Frame();
        EXPECT_EQ(Modules::useSkis, c.rides);
        EXPECT_EQ(Model("Skis") != nullptr, c.rides);
        EXPECT_EQ(Panels(TypeItems::hoverboard), c.rides ? 1 : 0);
        // A ride costs one board in the live count and in the saved one alike: 3 becomes 2, while
        // the rows without a ride keep 0 and 3.
        EXPECT_EQ(Modules::totalSkis, c.boards - (c.rides ? 1 : 0));
        EXPECT_EQ(Saved("SaveSkis"), std::to_string(c.boards - (c.rides ? 1 : 0)));
        if (c.rides) {
            // The board's run clip once the summon is over.
            Advance(1.0f);
            // Either clip passes, because the summon may still be playing at this moment.
            EXPECT_TRUE(Hero().typeAniRun == TypeAniRun::runSkis || Hero().typeAniRun == TypeAniRun::callSkis);
        }
        events.Take<event::PowerUpStarted>();
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
}

// Three power-ups in a row, each taken while the one before is on. The flag and the model of the
// old one must be gone after a single frame, while its panel is given a little longer to close.
TEST_F(PowerUpsTest, AJetpackEndsAHoverbikeAtOnceAndATrampolineEndsAJetpack) {
    StartRun();
    HoldTheWorld();
    Hero().RunFunctionItem(TypeItems::hoverbike, 0.0f, false);
    Advance(0.3f);
    ASSERT_TRUE(Modules::useCable);
    ASSERT_TRUE(Model("Cable"));
    ASSERT_EQ(Panels(TypeItems::hoverbike), 1);

    // The second argument is the x at which the item was taken, and it picks the lane: 4.0 leads
    // to lane 1, and -5.0 further down to lane -1.
    Hero().RunFunctionItem(TypeItems::jetpack, 4.0f, false);
    Frame();
    EXPECT_FALSE(Modules::useCable);
    EXPECT_FALSE(Model("Cable"));
    EXPECT_TRUE(Modules::useRocket);
    EXPECT_TRUE(Model("Rocket"));
    EXPECT_EQ(Hero().numberLaneNew, 1);  // into the lane of the jetpack
    Advance(0.4f);
    EXPECT_EQ(Panels(TypeItems::hoverbike), 0);  // its panel closed
    EXPECT_EQ(Panels(TypeItems::jetpack), 1);
    // Both are flights, and the hoverbike's panel finishes closing after the jetpack has begun.
    // What that panel does at its end must not reach the flight that replaced it.
    EXPECT_TRUE(Modules::useRocket) << "the hoverbike's closing panel must not end the jetpack";
    EXPECT_EQ(Modules::speedAddMoreUse, 2.0f);
    EXPECT_GT(RunnerAt().y, 3.0f);  // flying on

    const float high = RunnerAt().y;
    Hero().RunFunctionItem(TypeItems::trampoline, -5.0f, false);
    Frame();
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_FALSE(Model("Rocket"));
    EXPECT_TRUE(Modules::useJumper);
    EXPECT_EQ(Hero().typeAniRun, TypeAniRun::runJumper);
    EXPECT_EQ(Hero().numberLaneNew, -1);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.5f);
    Advance(0.4f);
    EXPECT_EQ(Panels(TypeItems::jetpack), 0);
    // The bound follows the height at which the jetpack was cut off, up to 5: from a height of 4
    // the runner must be above 4, from 9 it need only be above 5.
    EXPECT_GT(RunnerAt().y, std::min(high, 5.0f));  // the trampoline's own jump

    std::vector<std::string> ended;
    for (const auto& e : events.Take<event::PowerUpEnded>()) ended.push_back(e.kind);
    // Each cut-off power-up reports its end once and in order. The trampoline is still on, so it
    // must not be in the list.
    EXPECT_EQ(ended, (std::vector<std::string>{"hoverbike", "jetpack"}));
}

TEST_F(PowerUpsTest, AFlightTakenInATrampolinesJumpEndsTheTrampoline) {
    for (TypeItems flight : {TypeItems::jetpack, TypeItems::hoverbike}) {
        SCOPED_TRACE(ToString(flight));
        StartRun();
        HoldTheWorld();
        Hero().RunFunctionItem(TypeItems::trampoline, 0.0f, false);
        Advance(0.5f);
        ASSERT_TRUE(Modules::useJumper);
        // Drops the ends logged so far, so that what is read below was caused by the flight.
        events.Take<event::PowerUpEnded>();
        Hero().RunFunctionItem(flight, 0.0f, false);
        Frame();
        EXPECT_FALSE(Modules::useJumper);
        std::vector<std::string> ended;
        for (const auto& e : events.Take<event::PowerUpEnded>()) ended.push_back(e.kind);
        EXPECT_EQ(ended, std::vector<std::string>{"trampoline"});
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
}

TEST_F(PowerUpsTest, TheBoardOnTheBackShowsWhileOneIsOwnedAndNoneIsRidden) {
    Modules::totalSkis = 2;
    Ledger::Save(&Modules::totalSkis);
    // The stock was changed directly, so the home screen is set up again before the back is looked
    // at.
    FindPart<PageMainGame>()->ResetGame();
    Frame();
    // Looks the model up anew at each call, since it comes and goes during the test.
    auto onBack = [] { return Model("BackBoard") != nullptr; };
    EXPECT_TRUE(onBack()) << "at home";
    StartRun();
    HoldTheWorld();
    Advance(0.1f);
    EXPECT_TRUE(onBack()) << "running";
    Hero().UseSkis();
    Advance(0.1f);
    // One of the two boards is still in stock here, so it is the ride, not an empty stock, that
    // clears the back.
    EXPECT_FALSE(onBack()) << "riding";
    Hero().RunFunctionItem(TypeItems::jetpack, 0.0f, false);
    Advance(0.5f);
    // The flight hides the ridden board, but the ride itself goes on. A check on the visible model
    // alone would wrongly put a board on the back now.
    EXPECT_FALSE(onBack()) << "riding, the board hidden for a flight";
    // First the flight, then the ride is ended; one of the two boards is left to show.
    Hero().RemoveRocketItem(true);
    Hero().RemoveSkisItem(true);
    Advance(0.1f);
    EXPECT_TRUE(onBack()) << "the ride over, a board left";
}

TEST_F(PowerUpsTest, TheBoardComesBackAfterAFlightTakenInAnotherFlight) {
    Modules::totalSkis = 1;
    StartRun();
    HoldTheWorld();
    Hero().UseSkis();
    Advance(1.0f);
    ASSERT_TRUE(Model("Skis"));
    Hero().RunFunctionItem(TypeItems::jetpack, 0.0f, false);
    Advance(0.5f);
    EXPECT_FALSE(Model("Skis")) << "hidden for the flight";
    // Taken while the jetpack is still flying, so the first flight is cut off rather than landed.
    // The hidden board has to stay remembered through the second flight.
    Hero().RunFunctionItem(TypeItems::hoverbike, 0.0f, false);
    Advance(0.5f);
    ASSERT_EQ(Panels(TypeItems::hoverbike), 1);
    // Closes the hoverbike's panel by hand instead of waiting for its time to run out; this is
    // what ends the flight.
    for (engine::Transform* child : Modules::containMesItems->transform().children())
        if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>();
            panel && panel->codeItemNow == TypeItems::hoverbike)
            panel->RemovePanel(true);
    // Down from the flight and running on the ground again.
    for (int frame = 0; frame < 60 * 8 && (Modules::useCable || RunnerAt().y > 1.0f); ++frame) Frame();
    Advance(1.0f);
    ASSERT_LT(RunnerAt().y, 1.0f);
    // Asserted first so that a missing model below can only mean that it stayed hidden, not that
    // the ride had ended.
    ASSERT_TRUE(Modules::useSkis);
    EXPECT_TRUE(Model("Skis")) << "the board stayed hidden after the flights";
}

TEST_F(PowerUpsTest, ABonusBoxOffTheBonusRoadGivesNothing) {
    StartRun();
    const int keys = Modules::totalKey, boards = Modules::totalSkis, heads = Modules::totalHeadStart,
              boosters = Modules::totalScoreBooster;
    // The whole case rests on this: off the bonus road the flag is down, and the box must then
    // change neither the state of the game nor any of the four stocks.
    ASSERT_FALSE(Modules::useBonus);
    Hero().RunFunctionItem(TypeItems::boxBonus, 0.0f, false);
    Advance(0.5f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(std::tuple(Modules::totalKey, Modules::totalSkis, Modules::totalHeadStart, Modules::totalScoreBooster),
              std::tuple(keys, boards, heads, boosters));
}

TEST_F(PowerUpsTest, AHeadOnHitCostsTheBoardInsteadOfTheRun) {
    for (bool board : {true, false}) {
        SCOPED_TRACE(board ? "on the board" : "on foot");
        Modules::totalSkis = 1;
        StartRun();
        if (board) Hero().UseSkis();
        Advance(0.2f);
        ASSERT_EQ(Modules::useSkis, board);
        // A barrier across the runner's lane just ahead on the track.
        GameObject* segment = FirstSegment();
        const Vector3 at = RunnerAt();
        // The barrier becomes a child of the segment and travels with it, so the world point
        // twelve ahead is turned into the segment's own space. The world is not held here, as the
        // track has to carry the barrier to the runner.
        const Vector3 local = segment->transform().InverseTransformPoint({at.x, 2.0f, at.z + 12.0f});
        AddTestObstacle(segment, "Barrier", local, {4.0f, 4.0f, 1.0f})->typeFalling = TypeFalling::front;
        // Stops at the hit or after 120 frames, two seconds. On the board the loss of the board
        // ends it; on foot useSkis stays equal to `board`, so only the end of the run does.
        for (int frame = 0; frame < 120 && Modules::statusGame == StatusGame::play && Modules::useSkis == board; ++frame)
            Frame();
        // Leaves time for the board's panel to close, and for a run that should have survived to
        // show that it goes on.
        Advance(0.5f);
        if (board) {
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            EXPECT_FALSE(Modules::useSkis);
            EXPECT_FALSE(Model("Skis"));
            EXPECT_EQ(Panels(TypeItems::hoverboard), 0);
            EXPECT_EQ(Modules::distanceEnemy, 2);
        } else {
            EXPECT_EQ(Modules::statusGame, StatusGame::over);
        }
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
}

TEST_F(PowerUpsTest, GoingHomeTakesEveryModelOffAndTheNextRunsMagnetIsGone) {
    Modules::totalSkis = 1;
    StartRun();
    HoldTheWorld();
    Hero().UseSkis();
    Hero().RunFunctionItem(TypeItems::sneaker, 0.0f, false);
    Hero().RunFunctionItem(TypeItems::magnet, 0.0f, false);
    Frame();
    const char* const worn[] = {"Skis", "ShoeLeft", "ShoeRight", "Magnet"};
    for (const char* name : worn) ASSERT_TRUE(Model(name)) << name;
    // The run ends with them on, and the player goes home.
    Hero().ColliderWithBarrier(TypeFalling::front);
    DeclineTheOfferAndGoHome();
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    for (const char* name : worn) EXPECT_FALSE(Model(name)) << name << " on the home screen";

    StartRun();
    HoldTheWorld();
    for (const char* name : worn) EXPECT_FALSE(Model(name)) << name << " in the next run";
    const Vector3 at = RunnerAt();
    // Five to the side and four ahead, out of the runner's own reach, at a spot from which a worn
    // magnet does pull coins. If it stays still, no magnet is at work.
    ItemInformation* beside = Coin(nullptr, {at.x + 5.0f, 1.2f, at.z + 4.0f}, true);
    const int coins = Modules::coinPlayer;
    Advance(1.0f);
    EXPECT_FALSE(MoveToMagnet::InFlight(beside->gameObject())) << "pulled by last run's magnet";
    EXPECT_EQ(Modules::coinPlayer, coins);

    // A run that ends in a jetpack's flight: its model and the flight's wide body go too.
    Hero().RunFunctionItem(TypeItems::jetpack, 0.0f, false);
    Frame();
    ASSERT_TRUE(Model("Rocket"));
    // Read during the flight, when the body is twice as wide as on the ground; back home it must
    // be half of this.
    const float width = Hero().myCollider->transform().localScale.x;
    Hero().ColliderWithBarrier(TypeFalling::front);
    DeclineTheOfferAndGoHome();
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FALSE(Model("Rocket"));
    EXPECT_EQ(Hero().myCollider->transform().localScale.x, width / 2.0f);
}

TEST_F(PowerUpsTest, ARunsPowerUpsMakeNoObjects) {
    // One board for each of the two rounds.
    Modules::totalSkis = 2;
    StartRun();
    HoldTheWorld();
    // Read once the run has started, so loading is not counted. The first round counts as much as
    // the second: even the first use in a run must find its objects ready.
    const std::uint64_t made = engine.objectsCreated();
    // Every power-up with its model, its panel and its "+N", to its end; and all once more.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint}) Hero().RunFunctionItem(kind, 0.0f, false);
        Hero().RunFunctionItem(TypeItems::scoreBooster, 0.0f, true);
        Hero().UseSkis();
        Hero().RunFunctionItem(TypeItems::jetpack, 0.0f, false);
        Advance(0.5f);
        Hero().RunFunctionItem(TypeItems::hoverbike, 0.0f, false);
        Advance(0.5f);
        // Guards against an empty success: if no panels opened, no objects would be made either
        // and the count would prove nothing.
        ASSERT_GE(Panels(TypeItems::magnet) + Panels(TypeItems::hoverbike) + Panels(TypeItems::hoverboard), 3);
        for (engine::Transform* child : Modules::containMesItems->transform().children())
            if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>()) panel->RemovePanel(true);
        Advance(6.0f);  // down from the flight, every panel gone
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        // Each power-up must have ended before the next round, or that round would extend the old
        // ones instead of starting them afresh.
        EXPECT_FALSE(Modules::useMagnet || Modules::usePower || Modules::useSkis || Modules::useCable);
    }
    EXPECT_EQ(engine.objectsCreated(), made);
}

TEST_F(PowerUpsTest, ATouchTakesARevealedCoinOnceAndAnUnrevealedOneNotAtAll) {
    StartRun();
    HoldTheWorld();
    struct Case {
        const char* what;
        float ahead;
        bool revealed;
        int taken;
    };
    for (const Case& c : {Case{"revealed", 0.0f, true, 1}, Case{"unrevealed", 0.0f, false, 0}}) {
        SCOPED_TRACE(c.what);
        const int coins = Modules::coinPlayer;
        const Vector3 at = RunnerAt();
        // Placed right on the runner, so the trigger is touched without either of them moving; the
        // world stands still.
        ItemInformation* coin = Coin(FirstSegment(), {at.x, at.y + 1.5f, at.z + c.ahead}, c.revealed);
        Advance(0.3f);
        EXPECT_EQ(Modules::coinPlayer, coins + c.taken);
        // A taken coin has its root switched off. The unrevealed one keeps its root active, as
        // only its children are off.
        EXPECT_EQ(coin->gameObject().activeSelf(), c.taken == 0);
        EXPECT_EQ(Modules::textCoinPlay->text, std::to_string(Modules::coinPlayer));
        // The next coin goes to the same place, so this one must not be left lying there.
        engine.DestroyImmediate(&coin->gameObject());
    }
}

TEST_F(PowerUpsTest, ACoinIsNotRevealedWhileTheMagnetCarriesIt) {
    StartRun();
    HoldTheWorld();
    const Vector3 at = RunnerAt();
    ItemInformation* coin = Coin(nullptr, {at.x + 5.0f, 1.2f, at.z + 4.0f}, false);
    coin->startNow = coin->checkShowItems = true;  // close ahead, waiting to be revealed
    GameObject* attractor = GameObject::Create("Attractor");
    attractor->transform().SetPosition({at.x + 5.0f, 1.2f, at.z + 40.0f});
    // Starts a real flight but lets no frame pass before the checks, so the coin is surely still
    // on its way. The attractor is 36 away as well.
    MoveToMagnet::Launch(coin->gameObject(), *attractor, 0.01f, 0.1f);
    coin->UpdateShowItems();
    EXPECT_TRUE(coin->checkShowItems) << "revealed on its way to the attractor";
    // Switching the component off ends the flight without moving the coin. The same coin at the
    // same place is then revealed, which shows that the flight alone held it back.
    coin->GetComponent<MoveToMagnet>()->SetEnabled(false);
    coin->UpdateShowItems();
    EXPECT_FALSE(coin->checkShowItems) << "not revealed once nothing carries it";
}

// Its first flight as every later one: the coin goes back to its segment once taken, to be
// shown again when the segment is placed again; and the flight was there before the run.
TEST_F(PowerUpsTest, APulledCoinGoesBackToItsSegmentFromItsFirstFlightOn) {
    StartRun();
    HoldTheWorld();
    const Vector3 at = RunnerAt();
    GameObject* attractor = GameObject::Create("Attractor");
    // Half a unit beyond the coin, so the flight is over well within the second given to it below.
    attractor->transform().SetPosition({at.x + 5.0f, 1.2f, at.z + 4.5f});
    for (const bool readyAtHome : {false, true}) {
        SCOPED_TRACE(readyAtHome ? "a coin of the scene" : "a coin placed in the run");
        GameObject* segment = FirstSegment();
        ItemInformation* coin = Coin(segment, {at.x + 5.0f, 1.2f, at.z + 4.0f}, true);
        if (readyAtHome) {
            // Gives the coin its flight component ahead of time. It must neither start a flight
            // nor take the coin out of its segment, or a coin waiting on the track would be lost
            // from it.
            MoveToMagnet::ReadyEveryCoin(engine);
            ASSERT_TRUE(coin->GetComponent<MoveToMagnet>());
            EXPECT_FALSE(MoveToMagnet::InFlight(coin->gameObject()));
            EXPECT_EQ(coin->gameObject().transform().parent(), &segment->transform()) << "a ready flight moved it";
        }
        MoveToMagnet::Launch(coin->gameObject(), *attractor, 0.05f, 0.1f);
        EXPECT_EQ(coin->gameObject().transform().parent(), nullptr) << "it flies in the world";
        Advance(1.0f);
        EXPECT_FALSE(MoveToMagnet::InFlight(coin->gameObject()));
        // The segment has to own the coin again after the flight, or the coin would be missing
        // when that segment is placed next.
        EXPECT_EQ(coin->gameObject().transform().parent(), &segment->transform());
        engine.DestroyImmediate(&coin->gameObject());
    }
}

TEST_F(PowerUpsTest, TheMagnetPullsRevealedCoinsToItselfAndCountsEachOnce) {
    StartRun();
    HoldTheWorld();
    Hero().RunFunctionItem(TypeItems::magnet, 0.0f, false);
    Frame();
    GameObject* magnet = Model("Magnet");
    ASSERT_TRUE(magnet);
    ASSERT_TRUE(magnet->GetComponent<MagnetController>());
    const Vector3 at = RunnerAt();
    // Beside the runner's lane, so only the magnet can take them.
    std::vector<ItemInformation*> revealed = {Coin(nullptr, {at.x + 5.0f, 1.2f, at.z + 4.0f}, true),
                                              Coin(nullptr, {at.x + 5.0f, 1.2f, at.z + 7.0f}, true),
                                              Coin(nullptr, {at.x - 5.0f, 1.2f, at.z + 2.0f}, true)};
    // Nearer than the coin seven ahead, which is pulled, but not revealed; the next one is
    // revealed but thirty ahead. Each must stay where it is.
    ItemInformation* waiting = Coin(nullptr, {at.x + 5.0f, 1.2f, at.z - 2.0f}, false);
    ItemInformation* far = Coin(nullptr, {at.x + 5.0f, 1.2f, at.z + 30.0f}, true);
    const int coins = Modules::coinPlayer;
    // Long enough for the magnet to catch the coins and too short for them to arrive, so the
    // flight itself can be seen.
    Advance(0.2f);
    for (ItemInformation* coin : revealed) EXPECT_TRUE(MoveToMagnet::InFlight(coin->gameObject()));
    EXPECT_FALSE(MoveToMagnet::InFlight(waiting->gameObject()));
    EXPECT_FALSE(MoveToMagnet::InFlight(far->gameObject()));
    Advance(4.0f);  // 0.1 a fixed step: each is there within 2 s
    EXPECT_EQ(Modules::coinPlayer, coins + 3);
    for (ItemInformation* coin : revealed) {
        EXPECT_FALSE(coin->gameObject().activeSelf());
        EXPECT_FALSE(MoveToMagnet::InFlight(coin->gameObject()));
    }
    EXPECT_TRUE(waiting->gameObject().activeSelf());
    EXPECT_TRUE(far->gameObject().activeSelf());
    int pickups = 0;
    for (const auto& e : events.Take<event::ItemCollected>()) pickups += e.kind == "coin";
    // The counter and the log must agree on three: a coin taken by both the magnet and the
    // runner's trigger would show up here as a second event.
    EXPECT_EQ(pickups, 3);
}

TEST_F(PowerUpsTest, AMagnetsCoinIsLoggedInTheRunnersLane) {
    for (int lane : {-1, 1}) {
        SCOPED_TRACE(lane);
        StartRun();
        HoldTheWorld();
        Hero().SetLaneFollowItem(5.0f * static_cast<float>(lane));
        Hero().RunFunctionItem(TypeItems::magnet, 5.0f * static_cast<float>(lane), false);
        Frame();
        const Vector3 at = RunnerAt();
        // Minus five times the lane brings the coin back to the middle: in lane -1 the runner is
        // near x -5, and -5 + 5 is 0.
        Coin(nullptr, {at.x - 5.0f * static_cast<float>(lane), 1.2f, at.z + 4.0f}, true);  // in the middle lane
        // Clears whatever was logged up to now, so the list read below holds the coin's event
        // alone.
        events.Take<event::ItemCollected>();
        Advance(3.0f);
        const auto taken = events.Take<event::ItemCollected>();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].kind, "coin");
        // The coin lay in lane 0, but the event has to name the lane the runner was in when it
        // arrived.
        EXPECT_EQ(taken[0].lane, lane);
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
}

TEST_F(PowerUpsTest, TheBalloonsFlightAndTheBonusRoadAreStillTheRunPage) {
    struct Case {
        const char* what;
        TypeItems item;
        StatusGame during;
    };
    for (const Case& c : {Case{"balloon", TypeItems::balloon, StatusGame::flyScene},
                          Case{"bonus road", TypeItems::roadBonus, StatusGame::bonusEffect}}) {
        SCOPED_TRACE(c.what);
        StartRun();
        events.Take<event::PageOpened>();
        Hero().RunFunctionItem(c.item, 0.0f, false);
        Frame();
        // The state is no longer `play` here, and the page must be called "run" all the same. Code
        // that asks for `play` alone would take this for a page of another kind.
        ASSERT_EQ(Modules::statusGame, c.during);
        EXPECT_EQ(FindPart<PageMainGame>()->ActivePageName(), "run");
        Advance(1.0f);
        for (const auto& page : events.Take<event::PageOpened>()) EXPECT_NE(page.page, "gameOver");
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
}

TEST_F(PowerUpsTest, AFlightTakesItsTrailAndNoTrailCoinComesNearTheCamera) {
    for (TypeItems flight : {TypeItems::jetpack, TypeItems::hoverbike}) {
        SCOPED_TRACE(ToString(flight));
        StartRun();
        HighItemsController* trail = OnPoolOthers<HighItemsController>();
        ASSERT_TRUE(trail);
        const GameObject* camera = GameObject::FindWithTag("MainCamera");
        ASSERT_TRUE(camera);
        Hero().RunFunctionItem(flight, 0.0f, false);
        events.Take<event::ItemCollected>();
        int taken = 0;
        // If no trail coin ever showed, nearest would stay at 1e9 and pass its check; the count of
        // taken coins keeps that from going unnoticed.
        float nearest = 1e9f, runnerTop = 0.0f;
        // The runner keeps to the trail's lane, as a player follows it.
        for (int frame = 0; frame < 60 * 8 && Modules::statusGame == StatusGame::play; ++frame) {
            // Waits until the last change of lane is done before giving the next command, one lane
            // at a time: from lane 1 to a trail in lane -1 it steers left twice.
            if (Hero().doneMoveLeftRight && Hero().numberLaneOld != trail->indexLane)
                GiveRunnerCommand(trail->indexLane < Hero().numberLaneOld ? RunnerCommand::left : RunnerCommand::right);
            Frame();
            runnerTop = std::max(runnerTop, RunnerAt().y);
            for (const auto& coin : trail->listCoins)
                if (coin && coin->activeInHierarchy())
                    nearest = std::min(nearest, glm::length(coin->transform().position() - camera->transform().position()));
            // Emptied every frame and summed up, so coins taken at any point of the flight are
            // counted.
            for (const auto& e : events.Take<event::ItemCollected>()) taken += e.kind == "coin";
        }
        EXPECT_GE(taken, 10) << "the runner flew at " << runnerTop << ", the trail at " << trail->heighItems;
        EXPECT_GT(nearest, 4.0f) << "a trail coin came this close to the camera";
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
}

TEST_F(PowerUpsTest, SneakersAndTheBoardPullOnlyCoinsInTheLaneBelowAndBehind) {
    struct Offset {
        const char* what;
        Vector3 by;
        bool pulled;
    };
    // Offsets from the runner. Each of the last three rows differs from the first in a single
    // coordinate, so a failure names the side of the zone that is wrong: x 0.3 is inside and 0.8
    // outside.
    const Offset offsets[] = {
        {"in the lane, below and behind", {0.3f, -1.0f, -1.5f}, true},
        {"beside the lane", {0.8f, -1.0f, -1.5f}, false},
        {"above", {0.3f, 0.4f, -1.5f}, false},
        {"ahead", {0.3f, -1.0f, 1.5f}, false},
    };
    for (bool sneakers : {true, false}) {
        SCOPED_TRACE(sneakers ? "sneakers" : "board");
        Modules::totalSkis = 1;
        StartRun();
        HoldTheWorld();
        sneakers ? Hero().RunFunctionItem(TypeItems::sneaker, 0.0f, false) : Hero().UseSkis();
        Advance(0.5f);
        ASSERT_TRUE(sneakers ? Modules::usePower : Modules::useSkis);
        for (const Offset& o : offsets) {
            SCOPED_TRACE(o.what);
            const int coins = Modules::coinPlayer;
            // The runner's position is read again for each offset, since the offsets are small and
            // the runner may have shifted slightly since the last one.
            ItemInformation* coin = Coin(nullptr, RunnerAt() + o.by, true);
            Advance(1.0f);
            EXPECT_EQ(Modules::coinPlayer, coins + (o.pulled ? 1 : 0));
            EXPECT_EQ(coin->gameObject().activeSelf(), !o.pulled);
            engine.DestroyImmediate(&coin->gameObject());
        }
        FindPart<PageMainGame>()->ResetGame();
        Frame();
    }
}

TEST_F(PowerUpsTest, NoCoinAppearsWithinThirtyOfAStartingRunner) {
    FindPart<PageMainGame>()->ClickPlayGame(true);
    // Stops at `start`, before play begins, because the coins must already be hidden while the
    // runner is still setting off. It gives up after five seconds.
    for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::start; ++frame) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::start);
    int near = 0, shown = 0;
    for (TerrainInformation* segment : OnMainCamera<TerrainController>()->listShowTerrain) {
        std::vector<ItemInformation*> items;
        // `true` brings in inactive objects too. Without it the hidden coins, the very ones to be
        // checked, would not be found.
        segment->gameObject().GetComponentsInChildren(items, true);
        for (ItemInformation* item : items) {
            if (item->typeItem != TypeItems::coin) continue;
            const float z = item->transform().position().z;
            // The limit belongs to the near side: a coin exactly at rangeTakeOff must be hidden.
            // Coins at or behind zero count neither as near nor as shown.
            if (z <= Modules::rangeTakeOff && z > 0.0f) {
                ++near;
                EXPECT_FALSE(item->gameObject().activeInHierarchy()) << z;
            } else if (z > Modules::rangeTakeOff && item->gameObject().activeInHierarchy()) {
                ++shown;
            }
        }
    }
    EXPECT_GT(near, 0) << "the first stretch has no coins to test";
    EXPECT_GT(shown, 0);
    // A segment placed now hides its near coins too.
    GameObject* segment = FirstSegment();
    const Vector3 at = RunnerAt();
    // The z values are world positions on either side of the limit, 20 within it and 40 beyond it.
    // Both coins start out revealed, so hiding the near one has to be the work of CallStart.
    ItemInformation* nearCoin = Coin(segment, {at.x, 1.2f, 20.0f}, true);
    ItemInformation* farCoin = Coin(segment, {at.x, 1.2f, 40.0f}, true);
    nearCoin->CallStart();
    farCoin->CallStart();
    EXPECT_FALSE(nearCoin->gameObject().activeSelf());
    EXPECT_TRUE(farCoin->gameObject().activeSelf());
    EXPECT_TRUE(farCoin->checkShowItems);
}

TEST_F(PowerUpsTest, ChanceHundredAlwaysShowsTheItemAndZeroAlwaysItsAlternative) {
    StartRun();
    HoldTheWorld();
    GameObject* segment = FirstSegment();
    for (int chance : {100, 0}) {
        SCOPED_TRACE(chance);
        // Built as a coin and turned into a key by its type alone; the choice under test depends
        // on percentShow and objectOther, not on the model.
        ItemInformation* key = Coin(segment, {0.0f, 1.2f, 45.0f}, true);
        key->typeItem = TypeItems::key;
        key->percentShow = chance;
        ItemInformation* other = Coin(segment, {0.0f, 1.2f, 45.0f}, true);
        key->objectOther = &other->gameObject();
        // The choice is drawn by chance, so one pass proves little. An error that struck once in a
        // hundred draws would get through 200 passes only about 13 times in 100.
        for (int pass = 0; pass < 200; ++pass) {
            // Both are put back before each draw, the key on and the alternative off. At chance 0
            // CallStart must therefore swap them every time.
            key->gameObject().SetActive(true);
            other->gameObject().SetActive(false);
            key->CallStart();
            ASSERT_EQ(key->gameObject().activeSelf(), chance == 100) << pass;
            ASSERT_EQ(other->gameObject().activeSelf(), chance == 0) << pass;
            // Being switched on is not enough for the alternative: it must also have been started,
            // or it would stand on the track without waking up.
            ASSERT_EQ(other->startNow, chance == 0) << pass;
        }
        engine.DestroyImmediate(&key->gameObject());
        engine.DestroyImmediate(&other->gameObject());
    }
}

// A stock taken on the track is saved as it is taken, with its event, not only at the run's end.
TEST_F(PowerUpsTest, EachStockPickedUpReachesTheSavedValue) {
    StartRun();
    struct Case {
        TypeItems item;
        Stock stock;
        const char* key;
    };
    const Case cases[] = {
        {TypeItems::key, Stock::keys, "SaveKey"},
        {TypeItems::hoverboard, Stock::boards, "SaveSkis"},
        {TypeItems::headStart, Stock::headStarts, "SaveHeadStart"},
        {TypeItems::scoreBooster, Stock::scoreBoosters, "SaveScoreBooster"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.item));
        // Hides the fixture's reader of the same name, so each case begins with one of its own.
        GameEventReader events(true);
        const int before = StockLedger::Held(c.stock);
        Hero().RunFunctionItem(c.item, 0.0f, false);
        EXPECT_EQ(StockLedger::Held(c.stock), before + 1);
        EXPECT_EQ(Saved(c.key), std::to_string(before + 1));
        const auto changed = events.Take<event::StockChanged>();
        // Exactly one: a second event for the same pick-up would count it twice for whoever adds
        // up the deltas.
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0].kind, c.stock);
        EXPECT_EQ(changed[0].delta, 1);
        EXPECT_EQ(changed[0].source, "track");
    }
}
