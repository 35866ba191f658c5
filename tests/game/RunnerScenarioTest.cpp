// The runner's rules on small tracks built in code, driven through its public commands.
#include "GameStateFixture.h"

#include "engine/animation/Animation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/content/ModelColliders.h"
#include "game/content/RunnerFactory.h"
#include "game/content/TrackSegments.h"
#include "game/track/BarrierController.h"
#include "game/track/TerrainCatalogue.h"
#include "game/track/TerrainInformation.h"
#include "game/content/models/Obstacles.h"
#include "game/content/RunnerTestScene.h"
#include "game/core/GameEvents.h"
#include "game/runner/RunnerPartners.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/track/BonusRoadDown.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Stands in for the revive dialog and only counts how often it is opened, so a test can tell no
// offer, one offer and a repeated offer apart.
class FakeSaveMe : public engine::Behaviour<FakeSaveMe>, public IMessageBox {
public:
    void StartShowMessage() override { ++shown; }
    int shown = 0;
};

}  // namespace

// Each test starts in the middle lane with the runner settled, the pursuit rules on and the track
// standing still. The scenery moves towards the runner, not the other way round, so a test that
// needs running speed sets mover->speed and one that looks at sideways moves leaves it at 0.
class RunnerTest : public GameStateTest {
protected:
    explicit RunnerTest(bool withModel = false) {
        camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        follow = camera->AddComponent<CameraController>();
        track = GameObject::Create("Track");
        mover = track->AddComponent<TestTrackMover>();
        mover->speed = 0.0f;
        // The block is one unit thick and centred at y -0.5, so its top is at height 0. It spans x
        // -7.5 to 7.5, which holds the three lanes at -5, 0 and 5 but not a runner at x -10.
        AddTestBlock(track, "Ground", {0.0f, -0.5f, 100.0f}, {15.0f, 1.0f, 300.0f}, "KVL-Terrain");
        RunnerParts runner = BuildRunner(engine, "001", withModel);
        hero = runner.hero;
        Modules::mainCharacter = runner.root;
        follow->objectFollow = runner.root;
        // Both offsets and the angle are set to the running view by hand, so the camera tests
        // start from a known pose.
        follow->deltaPoint = follow->originDeltaPoint = follow->originPoint;
        follow->deltaAngle = follow->originAngle;
        follow->mesStartFollow = true;
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        Frame();
        hero->ReStart();
        Advance(0.5f);  // settle on the ground
    }

    Vector3 Position() const { return hero->transform().position(); }

    // Being a member with an initialiser, the physics world is built before the constructor body
    // runs, and so before the camera, track and runner are created. The plain pointers below it
    // hold nothing until that body fills them.
    engine::PhysicsWorld physics{engine};
    GameObject* camera;
    CameraController* follow;
    GameObject* track;
    TestTrackMover* mover;
    HeroController* hero;
};

// A second swipe that arrives during a lane change waits in addMoreMove: 1 stands for left, 2 for
// right and 0 for none. Left twice from lane 0 goes to -1, and the waiting left is then thrown
// away because -1 is already the outer lane.
TEST_F(RunnerTest, TwoQuickSwipesTowardsAnEdgeStopAtTheOuterLane) {
    struct Case {
        bool left;
        int queued;
        int lane;
    };
    for (const Case& c : {Case{true, 1, -1}, Case{false, 2, 1}}) {
        SCOPED_TRACE(c.left ? "left" : "right");
        hero->ReStart();
        Advance(0.3f);
        c.left ? hero->MoveLeft(true) : hero->MoveRight(true);
        // One frame is enough to get the first lane change under way but far too short to finish
        // it, so the second swipe finds the runner busy.
        Frame();
        c.left ? hero->MoveLeft(true) : hero->MoveRight(true);  // busy: queued
        EXPECT_EQ(hero->addMoreMove, c.queued);
        Advance(1.0f);
        // The queued move is dropped at the outer lane instead of heading past the track.
        EXPECT_EQ(hero->numberLaneOld, c.lane);
        // Lanes are 5 units apart, so lane -1 is x -5 and lane 1 is x 5.
        EXPECT_NEAR(Position().x, 5.0f * c.lane, 1e-3f);
        EXPECT_FALSE(hero->mesStartMove);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
    }
}

// The counterpart of the dropped move: a waiting swipe that leads back inwards is carried out, so
// the runner goes from 0 to -1 and back to 0 within the second.
TEST_F(RunnerTest, QueuedMoveRunsWhenTheLaneChangeEnds) {
    hero->MoveLeft(true);
    Frame();
    hero->MoveRight(true);
    Advance(1.0f);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
}

// Here each swipe gets 0.6 s to finish, so none of them is queued and the rule that drops a
// waiting move at the edge does not come in. The runner goes 0, -1, -2, and the third swipe takes
// it past x -10, which ends the run.
TEST_F(RunnerTest, SwipingPastTheEdgeLeavesTheWorldAndEndsTheRun) {
    for (int lane = 0; lane < 2; ++lane) {
        hero->MoveLeft(true);
        Advance(0.6f);
    }
    EXPECT_EQ(hero->numberLaneOld, -2);  // beyond the track, at x = -10: still in the world
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    hero->MoveLeft(true);
    Advance(0.6f);
    EXPECT_LT(Position().x, -10.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST_F(RunnerTest, EdgeSwipesAreIgnoredInTheGuideAndWhileFlying) {
    hero->MoveLeft(true);
    Advance(0.6f);
    // The runner is in the outer lane by now, so a left swipe would lead off the track. The guide
    // must refuse it, since a beginner should not lose the run this way.
    Modules::gameGuide = "YES";
    hero->MoveLeft(true);
    Advance(0.6f);
    EXPECT_EQ(hero->numberLaneOld, -1);
    // The guide is switched off again so that the rocket alone is what refuses the last swipe.
    Modules::gameGuide = "NO";
    Modules::useRocket = true;
    hero->MoveLeft(true);
    Advance(0.6f);
    EXPECT_EQ(hero->numberLaneOld, -1);
}

TEST_F(RunnerTest, SideHitBouncesBackAndStopsTheWorldUntilTheBounceEnds) {
    // The wagon is 4 wide around x -5, so its side is at x -3, and it reaches from z -15 to 15. A
    // runner leaving lane 0 meets that side before it gets to lane -1.
    AddTestObstacle(track, "WagonLeft", {-5.0f, 3.0f, 0.0f}, {4.0f, 6.0f, 30.0f});
    Advance(0.1f);
    // 2 is the pursuer far away and 1 is near. A side hit brings it one step closer, so starting
    // at 2 leaves the runner free, while starting at 1 would be a catch.
    Modules::distanceEnemy = 2;
    hero->MoveLeft(true);
    bool stopped = false;
    // The world stands still only while the bounce lasts, so the loop looks after each frame and
    // stops at the first one with speed 0. A single check after a longer wait could miss it.
    for (int i = 0; i < 60 && !stopped; ++i) {
        Frame();
        stopped = Modules::speedAddMoreUse == 0.0f;
    }
    ASSERT_TRUE(stopped) << "the side hit never stopped the world";
    EXPECT_FALSE(hero->doneBackHero);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    // One second covers the rest of the bounce. Lane, position and world speed must all be back to
    // their values from before the swipe.
    Advance(1.0f);
    EXPECT_TRUE(hero->doneBackHero);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    Advance(Modules::timeFarEnemy + 0.1f);
    EXPECT_EQ(Modules::distanceEnemy, 2);  // the pursuer falls back again
}

TEST_F(RunnerTest, ACrashDuringABounceLeavesTheRunnerWhereItCrashed) {
    // The bounce heads back to the old lane; a train has come into it meanwhile. Carried on, the
    // bounce would put the crashed runner inside the train, where no view shows it.
    AddTestObstacle(track, "WagonLeft", {-5.0f, 3.0f, 0.0f}, {4.0f, 6.0f, 30.0f});
    Advance(0.1f);
    hero->MoveLeft(true);
    // doneBackHero is false while a bounce is in progress, so this stops on the first frame of the
    // bounce, with the runner still close to the wagon.
    for (int i = 0; i < 60 && hero->doneBackHero; ++i) Frame();
    ASSERT_FALSE(hero->doneBackHero) << "no bounce";
    // The train is added only now, because an obstacle in lane 0 from the start would have met the
    // runner before the swipe. It covers x -1 to 1.
    GameObject* train =
        AddTestBlock(track, "TrainInTheOldLane", {0.0f, 3.0f, 0.0f}, {2.0f, 6.0f, 30.0f}, "KVL-Barrier");
    const float crashedAt = Position().x;
    ASSERT_LT(crashedAt, -1.5f);  // clear of the train
    // The crash is reported directly instead of being provoked, so it is certain to fall in the
    // middle of the bounce.
    hero->ColliderWithBarrier(TypeFalling::backScene);
    Advance(1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    // The runner crashed left of -1.5, so a drift of up to 0.5 still leaves it left of the train's
    // side at x -1.
    EXPECT_NEAR(Position().x, crashedAt, 0.5f);
    EXPECT_FALSE(train->GetComponent<engine::Collider>()->bounds().Contains(Position()));
}

TEST_F(RunnerTest, SideHitInTheGuideBouncesWithoutThePursuerOrAWorldStop) {
    AddTestObstacle(track, "WagonLeft", {-5.0f, 3.0f, 0.0f}, {4.0f, 6.0f, 30.0f});
    Advance(0.1f);
    Modules::gameGuide = "YES";
    Modules::distanceEnemy = 1;  // one stumble outside the guide would be a catch
    hero->MoveLeft(true);
    // Both facts are collected over all frames, since a bounce or a world stop that had come and
    // gone would not show in a check at the end.
    bool bounced = false, stopped = false;
    for (int i = 0; i < 60; ++i) {
        Frame();
        bounced = bounced || !hero->doneBackHero;
        stopped = stopped || Modules::speedAddMoreUse != 1.0f;
    }
    EXPECT_TRUE(bounced);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(hero->doneBackHero);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
}

TEST_F(RunnerTest, HeadOnHitCrashesAndOffersTheRevive) {
    GameObject* box = GameObject::Create("SaveMe");
    // The dialog starts hidden, so finding it active at the end proves that the offer opened it.
    box->SetActive(false);
    auto* saveMe = box->AddComponent<FakeSaveMe>();
    Modules::pages.AddDialog(std::string(page_name::kSaveMe), *box);
    struct Case {
        TypeFalling falling;
        StatusHero status;
        float offerAfter;
    };
    AddTestObstacle(track, "Barrier", {0.0f, 2.0f, 12.0f}, {4.0f, 4.0f, 2.0f})->typeFalling = TypeFalling::front;
    // The barrier's near face is at z 11 and comes in at 30 units a second, so the crash happens
    // within about 0.37 s. At 0.6 s the run is over but the one-second delay before the offer is
    // not, and at 1.6 s it is.
    mover->speed = 30.0f;
    Advance(0.6f);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
    EXPECT_EQ(saveMe->shown, 0);
    Advance(1.0f);
    EXPECT_EQ(saveMe->shown, 1);
    EXPECT_TRUE(box->activeSelf());
}

// After a head-on crash the track moves about 3 units away from the runner and then stays put.
// Without the slide the obstacle would be left touching or overlapping the runner.
TEST_F(RunnerTest, TrackSlidesBackAfterAHeadOnCrashAndThenHolds) {
    BarrierInformation* barrier = AddTestObstacle(track, "Barrier", {0.0f, 2.0f, 12.0f}, {4.0f, 4.0f, 2.0f});
    barrier->typeFalling = TypeFalling::front;
    mover->speed = 30.0f;
    // Stepping frame by frame gives the track position at the crash itself, before the slide back
    // has changed it much. The limit of 120 frames keeps a missed crash from hanging the test.
    for (int i = 0; i < 120 && Modules::statusGame == StatusGame::play; ++i) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    const float crashedAt = track->transform().position().z;
    Advance(1.0f);
    const float held = track->transform().position().z;
    EXPECT_NEAR(held - crashedAt, 3.0f, 0.3f);  // a short slide back, away from the runner
    EXPECT_TRUE(Modules::runGameOverEffect);
    Advance(2.0f);
    // Compared with the position one second after the crash and not with a range, so even a slow
    // drift during the next two seconds would fail.
    EXPECT_FLOAT_EQ(track->transform().position().z, held);
    // The obstacle stays in front of the runner instead of passing through it.
    EXPECT_GT(barrier->transform().position().z - 1.0f, Position().z);
}

TEST_F(RunnerTest, PaidReviveRestartsTheRealRunner) {
    // The reader is created before the crash so that both status changes, the fall and the return
    // to running, are there to be read at the end.
    GameEventReader events(true);
    AddTestObstacle(track, "Barrier", {0.0f, 2.0f, 12.0f}, {4.0f, 4.0f, 2.0f})->typeFalling = TypeFalling::front;
    mover->speed = 30.0f;
    Advance(1.5f);
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    // The crash stops the repeating ceiling probe. The revive has to start it again, together with
    // the timer that lets the pursuer fall back.
    ASSERT_FALSE(hero->IsInvoking("CheckCeintBlock"));
    // Power-up leftovers that the revive must clear.
    engine::Ref<GameObject> magnet = GameObject::Create("Magnet");
    magnet->transform().SetParent(&hero->transform(), false);
    Modules::useXPoint = true;
    Modules::xPointPlayer = 3;
    Modules::numberXpoint = 2;
    // One key is just enough for this revive, which takes it from 1 to 0.
    Modules::totalKey = 1;

    ASSERT_TRUE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_TRUE(hero->IsInvoking("CheckCeintBlock"));
    EXPECT_TRUE(hero->IsInvoking("UpdateFarEnemy"));
    EXPECT_EQ(Modules::xPointPlayer, 1);
    Frame();
    // The check comes a frame after the revive and accepts a magnet that is gone as well as one
    // that is only switched off.
    EXPECT_FALSE(magnet && magnet->activeSelf()) << "the revive takes the magnet off";
    std::vector<std::string> runner;
    for (const auto& change : events.Take<event::RunnerChanged>()) runner.push_back(ToString(change.statusHero));
    // The exact list shows that the crash and the revive were each reported once, with nothing in
    // between.
    EXPECT_EQ(runner, (std::vector<std::string>{"fallA", "run"}));

    // The barrier was cleared away: the run goes on and the pursuer falls back again.
    const float z = track->transform().position().z;
    Advance(1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    // A full second at 30 would be 30 units. Asking for only 10 leaves room for a slower start,
    // while a barrier still in the way would stop the track well before that.
    EXPECT_LT(track->transform().position().z, z - 10.0f);
    Advance(static_cast<float>(Modules::timeFarEnemy));
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

// The four kinds are reported straight to the runner, without an obstacle. They differ in the fall
// they show and in the wait before the revive is offered: 1 s for a hit from front or back, 2 s
// for backScene and 3 s for a catch.
TEST_F(RunnerTest, CrashKindsSetTheirStateAndDelay) {
    struct Case {
        TypeFalling falling;
        StatusHero status;
        float offerAfter;
    };
    const Case cases[] = {{TypeFalling::front, StatusHero::fallA, 1.0f},
                          {TypeFalling::back, StatusHero::fallA, 1.0f},
                          {TypeFalling::backScene, StatusHero::fallB, 2.0f},
                          {TypeFalling::policeCatch, StatusHero::fallC, 3.0f}};
    GameObject* box = GameObject::Create("SaveMe");
    auto* saveMe = box->AddComponent<FakeSaveMe>();
    Modules::pages.AddDialog(std::string(page_name::kSaveMe), *box);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.falling));
        // The case before ended the run, so the game state and the counter are put back before
        // each crash.
        Modules::statusGame = StatusGame::play;
        saveMe->shown = 0;
        hero->ReStart();
        hero->ColliderWithBarrier(c.falling);
        EXPECT_EQ(hero->statusHero, c.status);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        // The offer is pinned down from both sides. For a delay of 1 s there must be none at 0.9 s
        // and exactly one at 1.1 s.
        Advance(c.offerAfter - 0.1f);
        EXPECT_EQ(saveMe->shown, 0);
        Advance(0.2f);
        EXPECT_EQ(saveMe->shown, 1);
    }
    EXPECT_EQ(Modules::distanceEnemy, 0);  // the pursuer caught the runner last
}

TEST_F(RunnerTest, NeverFallObstacleInTheOwnLaneIsRunOnto) {
    BarrierInformation* ramp = AddTestObstacle(track, "Ramp", {0.0f, 1.5f, 14.0f}, {4.0f, 1.0f, 16.0f});
    ramp->typeBarrier = TypeBarrier::neverFall;
    // The tilt raises the far end of the ramp: its top climbs from below the ground near z 6.5 to
    // about 4.7 near z 21.5. The wagon begins at z 22 and is 6 high, so the runner also has to get
    // over the last step.
    ramp->gameObject().transform().SetLocalEulerAngles({-20.0f, 0.0f, 0.0f});
    BarrierInformation* wagon = AddTestObstacle(track, "Wagon", {0.0f, 3.0f, 42.0f}, {4.0f, 6.0f, 40.0f});
    wagon->typeBarrier = TypeBarrier::neverFall;
    mover->speed = 30.0f;
    // Two seconds at 30 bring 60 units of track past the runner. The wagon reaches from z 22 to
    // 62, so the runner is still on its roof, at height 6.
    Advance(2.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_NEAR(Position().y, 6.0f, 0.3f);
}

// A touch of any kind sets doneJumpHero, not just landing on the ground. The beam's underside is
// at height 6, and meeting it during the rise gives the next jump free while the runner is still
// in the air.
TEST_F(RunnerTest, TouchingAnythingMidJumpAllowsANewJump) {
    hero->MoveUp(true);
    Advance(0.1f);
    EXPECT_FALSE(hero->doneJumpHero);
    hero->MoveUp(false);
    EXPECT_EQ(hero->addMoreMove, 0);  // refused while the jump is pending
    // A block overhead is touched during the rise.
    AddTestBlock(track, "Beam", {0.0f, 6.5f, 0.0f}, {6.0f, 1.0f, 6.0f}, "Default");
    for (int i = 0; i < 30 && !hero->doneJumpHero; ++i) Frame();
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_GT(Position().y, 0.5f);  // still in the air
    // maxHeightJump is the absolute height a jump aims for, worked out from where it starts. A
    // second jump begun in the air must therefore get a different target from the first.
    const float before = hero->maxHeightJump;
    hero->MoveUp(false);
    EXPECT_FALSE(hero->doneJumpHero);  // a new jump from where it is
    EXPECT_EQ(hero->statusHero, StatusHero::jump);
    EXPECT_NE(hero->maxHeightJump, before);
}

TEST_F(RunnerTest, RollingInTheAirDropsFastAndHalvesTheCollider) {
    hero->MoveUp(true);
    Advance(0.3f);
    const float high = Position().y;
    ASSERT_GT(high, 2.0f);
    hero->MoveDown(true);
    EXPECT_TRUE(hero->isDown);
    // Size and centre height are halved together. Halving the size alone would shrink the collider
    // around its middle and lift its lower edge off the runner's feet.
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale.y, hero->originScaleY * 0.5f);
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localPosition.y, hero->originPointY * 0.5f);
    // The roll ends the jump at once, otherwise the rise would work against the drop.
    EXPECT_TRUE(hero->doneJumpHero);
    Advance(0.1f);
    EXPECT_LT(Position().y, high - 1.0f);  // 20 x speed x 2 units/s straight down
}

// The probe looks upwards at intervals, and each wait of 0.6 s is meant to cover at least one
// look. A roof on the barrier layer locks the head start.
TEST_F(RunnerTest, CeilingProbeLocksTheHeadStartUnderARoof) {
    Advance(0.6f);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    AddTestBlock(track, "Roof", {0.0f, 9.5f, 0.0f}, {15.0f, 1.0f, 20.0f}, "KVL-Barrier");
    Advance(0.6f);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    AddTestBlock(track, "Signal", {0.0f, 8.0f, 0.0f}, {2.0f, 1.0f, 2.0f}, "Default");
    // The signal hangs at 7.5 to 8.5, below the roof at 9, so the probe meets it first. The flag
    // is set to true by hand: had the probe reached the roof, it would be false again after the
    // wait.
    Modules::SetAllowHoverbike(true);
    Advance(0.6f);
    EXPECT_TRUE(Modules::allowUseHoverbike);  // a hit on the default layer changes nothing
}

TEST_F(RunnerTest, CameraLagsAJumpMoreThanALaneChange) {
    // How much of the runner's movement the camera has not made up yet, after `seconds`.
    auto lagAfter = [&](int axis, float seconds) {
        const float cameraStart = camera->transform().position()[axis];
        const float runnerStart = Position()[axis];
        Advance(seconds);
        const float moved = Position()[axis] - runnerStart;
        // The share of the way still missing: if the runner moved 5 units and the camera 4, the
        // lag is 0.2. The runner has to have moved along the chosen axis, or this divides by zero.
        return 1.0f - (camera->transform().position()[axis] - cameraStart) / moved;
    };
    // The camera settles first, and again before the jump, so that lag left from an earlier move
    // is not counted in the next measurement.
    Advance(1.0f);
    hero->MoveLeft(true);
    EXPECT_FLOAT_EQ(follow->timeFollow, follow->originTimeFollow);
    const float sideLag = lagAfter(0, 0.3f);
    Advance(1.0f);
    hero->MoveUp(true);
    // A jump switches the camera to a follow time of 1, while a lane change keeps the original
    // one. That is why the height lags more than the sideways position.
    EXPECT_FLOAT_EQ(follow->timeFollow, 1.0f);
    const float upLag = lagAfter(1, 0.3f);
    EXPECT_GT(upLag, sideLag + 0.2f);
    EXPECT_GT(sideLag, 0.0f);  // smoothed, not glued
}

// The guide asks for left, right, up and down in that order, at steps 0 to 3. A different move is
// still carried out, but step, text and arrow stay as they were.
TEST_F(RunnerTest, GuideAdvancesOnlyOnTheMoveOfItsStep) {
    GameObject* panel = GameObject::Create("PanelGameGuide");
    GameObject* text = GameObject::Create("TextGuide");
    text->transform().SetParent(&panel->transform(), false);
    auto* label = text->AddComponent<engine::Text>();
    GameObject* arrow = GameObject::Create("ArrowGuide");
    arrow->transform().SetParent(&panel->transform(), false);
    Modules::panelGameGuide = panel;
    Modules::gameGuide = "YES";
    AllLanguages::EnsureLoaded();
    struct Case {
        const char* command;
        int stepBefore;
        int stepAfter;
        float arrowZ;  // -1: the arrow is not touched
    };
    const Case cases[] = {
        {"right", 0, 0, -1.0f},   // a right swipe at the first step moves but does not advance
        {"left", 0, 1, 180.0f},
        {"left", 1, 1, -1.0f},
        {"right", 1, 2, 270.0f},
        {"down", 2, 2, -1.0f},
        {"up", 2, 3, 90.0f},
        {"up", 3, 3, -1.0f},
        {"down", 3, 4, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " at step " + std::to_string(c.stepBefore));
        // Each case starts with a runner at rest, because a move left over from the case before
        // would make the next swipe wait or be refused.
        hero->ReStart();
        Advance(0.8f);
        Modules::stepGuide = c.stepBefore;
        // Marker values: the text and the 45 degree angle are none of the expected results, so an
        // untouched label or arrow can be told from an updated one.
        label->text = "unchanged";
        arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
        const std::string command = c.command;
        if (command == "left") hero->MoveLeft(false);
        if (command == "right") hero->MoveRight(false);
        if (command == "up") hero->MoveUp(false);
        if (command == "down") hero->MoveDown(false);
        EXPECT_EQ(Modules::stepGuide, c.stepAfter);
        if (command == "left" || command == "right") {
            EXPECT_TRUE(hero->mesStartMove);  // the move itself happens
        }
        if (c.stepAfter == c.stepBefore) {
            EXPECT_EQ(label->text, "unchanged");
            EXPECT_NEAR(arrow->transform().localEulerAngles().z, 45.0f, 1e-3f);
        } else {
            EXPECT_NE(label->text, "unchanged");
            if (c.arrowZ >= 0.0f) {
                // Adding 360 before taking the remainder makes -90 and 270 count as the same
                // angle.
                EXPECT_NEAR(std::fmod(arrow->transform().localEulerAngles().z + 360.0f, 360.0f), c.arrowZ, 1e-2f);
            } else {
                // In a row that advances, -1 means the arrow is hidden, as happens after the last
                // step. It is switched on again so that a later case would find it visible.
                EXPECT_FALSE(arrow->activeSelf());
                arrow->SetActive(true);
            }
        }
    }
}

// With the pursuer near, one side hit is a catch: the distance goes from 1 to 0 and the run ends.
// The board takes the same hit instead, and the pursuer ends up far away at 2.
TEST_F(RunnerTest, EarlyStumbleLetsThePursuerCatchUnlessTheBoardIsOn) {
    GameObject* box = GameObject::Create("SaveMe");
    auto* saveMe = box->AddComponent<FakeSaveMe>();
    Modules::pages.AddDialog(std::string(page_name::kSaveMe), *box);
    AddTestObstacle(track, "WagonLeft", {-5.0f, 3.0f, 0.0f}, {4.0f, 6.0f, 30.0f});
    Advance(0.1f);
    struct Case {
        bool board;
        StatusGame game;
        StatusHero status;
        int distance;
    };
    // The case without the board comes first because the board can clear obstacles away, and both
    // cases need the same wagon.
    for (const Case& c : {Case{false, StatusGame::over, StatusHero::fallC, 0}, Case{true, StatusGame::play, StatusHero::run, 2}}) {
        SCOPED_TRACE(c.board ? "with the board" : "without the board");
        Modules::statusGame = StatusGame::play;
        Modules::distanceEnemy = 1;  // a run starts with the pursuer near
        Modules::useSkis = c.board;
        saveMe->shown = 0;
        hero->ReStart();
        Advance(0.5f);
        hero->MoveLeft(true);
        Advance(0.5f);
        EXPECT_EQ(Modules::statusGame, c.game);
        EXPECT_EQ(hero->statusHero, c.status);
        EXPECT_EQ(Modules::distanceEnemy, c.distance);
        // The hit happened during the half second before, so after three more seconds the catch's
        // delay of 3 s has surely passed.
        Advance(3.0f);
        EXPECT_EQ(saveMe->shown, c.board ? 0 : 1);  // the catch offers the revive after 3 s
        if (c.board) {
            // The board took the hit: the runner is back in its lane and running on.
            EXPECT_TRUE(hero->doneBackHero);
            EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
        }
    }
}

TEST_F(RunnerTest, BounceIntoAnObstacleClearedByTheBoardEnds) {
    // The runner heads left into a wagon; the lane it came from holds a short block that the
    // bounce slides back into. The board clears it, and the bounce must still finish.
    Modules::useSkis = true;
    Modules::distanceEnemy = 2;
    AddTestObstacle(track, "WagonLeft", {-5.0f, 3.0f, 0.0f}, {4.0f, 6.0f, 30.0f});
    Advance(0.1f);
    hero->MoveLeft(true);
    // Waits for the first frame of the bounce. The block is added after that, since it fills the
    // lane the runner starts from.
    for (int i = 0; i < 60 && hero->doneBackHero; ++i) Frame();
    ASSERT_FALSE(hero->doneBackHero) << "the side hit never started a bounce";
    BarrierInformation* block = AddTestObstacle(track, "Block", {0.0f, 1.0f, 0.0f}, {3.0f, 6.0f, 3.0f});
    // The block's collider is put into the runner's list directly, so the bounce has it to deal
    // with without waiting for a contact to enter it.
    hero->listCollCheck.emplace_back(block->GetComponent<engine::Collider>());
    Advance(1.5f);
    EXPECT_FALSE(block->gameObject().activeSelf());  // cleared by the board
    EXPECT_TRUE(hero->doneBackHero);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// The stronger jump rises 7 units and the normal one 5. A roof at 14 leaves room for the stronger
// jump, while one at 9 brings the height down to 5. The hang time at the top is 0.5 s in all three
// cases.
TEST_F(RunnerTest, SneakerJumpUnderALowCeilingIsANormalJump) {
    struct Case {
        float roofUnderside;  // 0: no roof
        float height;
        float hold;
    };
    const Case cases[] = {{0.0f, 7.0f, 0.5f}, {14.0f, 7.0f, 0.5f}, {9.0f, 5.0f, 0.5f}};
    Modules::usePower = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roofUnderside);
        GameObject* roof = nullptr;
        if (c.roofUnderside > 0.0f)
            roof = AddTestBlock(track, "Roof", {0.0f, c.roofUnderside + 0.5f, 0.0f}, {15.0f, 1.0f, 20.0f}, "Default");
        Advance(0.3f);
        const float takeOff = Position().y;
        hero->MoveUp(false);
        // The height is taken from the take-off point, because maxHeightJump is an absolute height
        // and the runner need not stand at exactly 0.
        EXPECT_NEAR(hero->maxHeightJump - takeOff, c.height, 1e-3f);
        float held = 0.0f;
        // Frames of 0.01 s are counted while the runner is at its highest, so 50 of them make 0.5
        // s. The state is read again after each frame because that frame may have ended the jump,
        // and the tolerance allows for two frames either way.
        for (int i = 0; i < 300 && hero->mesStartJump; ++i) {
            Frame(0.01f);
            if (hero->mesStartJump && Position().y >= hero->maxHeightJump - 1e-4f) held += 0.01f;
        }
        EXPECT_NEAR(held, c.hold, 0.025f);
        Advance(2.0f);
        // The roof is taken away before the next case, which would otherwise jump under two of
        // them.
        if (roof) engine::Destroy(roof);
        Frame();
    }
}

// The first end reached sets overBonusRoad, and from then on a second one is ignored. Each of the
// three ends is the first once; 0 makes the runner fall, while 1 and 2 leave it running.
TEST_F(RunnerTest, BonusRoadEndActsOnce) {
    struct Case {
        int first;
        int second;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{0, 1}}) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        Modules::statusGame = StatusGame::play;
        Modules::useBonus = true;
        hero->ReStart();
        // The latch is cleared by hand, or the end set by the previous case would make this one
        // ignore its first call.
        hero->overBonusRoad = false;
        hero->SetDownBonusRoad(c.first);
        EXPECT_TRUE(hero->overBonusRoad);
        EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
        const StatusHero status = hero->statusHero;
        EXPECT_EQ(status, c.first == 0 ? StatusHero::fall : StatusHero::run);
        hero->SetDownBonusRoad(c.second);  // a second end while the first is in progress
        EXPECT_EQ(hero->statusHero, status);
        hero->ColliderWithBarrier(TypeFalling::front);  // a crash ends the bonus road, not the run
        EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
        EXPECT_EQ(hero->statusHero, status);
        EXPECT_TRUE(hero->IsInvoking("CheckEffectBonusDone"));
        // The pending check for the end of the effect is cancelled so that it cannot fire during
        // the next case.
        hero->CancelInvoke();
    }
}

// The touched tile dips 3.2 units, comes back, waits for a moment and then falls 140 units. A
// frame of 0.03 s does not divide the 0.2 s dip evenly, so a phase that simply stopped at its last
// frame would miss its end point.
TEST_F(RunnerTest, BonusTileDipsRecoversWaitsAndDrops) {
    // Whole phases at any frame time: the tile comes back to its place and drops its full depth.
    for (const float dt : {1.0f / 60.0f, 0.01f, 0.03f}) {
        SCOPED_TRACE(dt);
        GameObject* tile = GameObject::Create("Tile");
        auto* road = tile->AddComponent<BonusRoadDown>();
        road->parentTran = tile;
        Frame(dt);
        engine::Collision touch;
        touch.gameObject = &hero->gameObject();
        // The contact is handed over directly, so the phases start at a known time and no physics
        // step is needed.
        road->OnCollisionEnter(touch);
        auto y = [&] { return tile->transform().position().y; };
        float t = 0.0f, lowest = 0.0f, lowestAt = 0.0f, backAt = -1.0f, trapAt = -1.0f;
        // The phases take at most 0.6 + 0.5 + 2.0 = 3.1 s, so four seconds hold all of them with
        // time to spare.
        while (t < 4.0f) {
            Frame(dt);
            t += dt;
            if (y() < lowest - 1e-5f) {
                lowest = y();
                lowestAt = t;
            }
            // The tile starts at height 0, so being near 0 counts as the return only after it has
            // been clearly lower. Without that condition the first frame would already match.
            if (backAt < 0.0f && lowest < -1.0f && y() > -1e-3f) backAt = t;
            if (trapAt < 0.0f && road->GetStatusTrap()) trapAt = t;
        }
        EXPECT_NEAR(lowest, -140.0f, 1e-2f);  // the collapse, 140 units in 2 s
        EXPECT_NEAR(backAt, 0.6f, dt + 1e-3f);  // 3.2 down in 0.2 s, back up in 0.4 s
        EXPECT_GE(trapAt - backAt, 0.1f - dt - 1e-3f);
        // The wait between return and collapse lies between 0.1 and 0.5 s. The limits are widened
        // by the frame time because both moments are only seen at the end of a frame.
        EXPECT_LE(trapAt - backAt, 0.5f + 2.0f * dt + 1e-3f);
        EXPECT_NEAR(lowestAt - trapAt, 2.0f, 2.0f * dt + 1e-3f);
        road->OnCollisionEnter(touch);  // once per enable
        Advance(0.3f);
        // A second touch that was accepted would start another dip, and the tile would have moved
        // from its lowest point after 0.3 s.
        EXPECT_NEAR(y(), -140.0f, 1e-2f);
        engine::Destroy(tile);
    }
}

TEST_F(RunnerTest, BonusTileDipIsThreePointTwoUnits) {
    GameObject* tile = GameObject::Create("Tile");
    auto* road = tile->AddComponent<BonusRoadDown>();
    road->parentTran = tile;
    Frame();
    engine::Collision touch;
    touch.gameObject = &hero->gameObject();
    road->OnCollisionEnter(touch);
    float lowest = 0.0f;
    // 23 frames of 0.03 s are 0.69 s. The recovery ends at 0.6 s and the collapse starts at 0.7 s
    // at the earliest, so the lowest point seen belongs to the dip alone.
    for (int i = 0; i < 23; ++i) {  // through the recovery, before the collapse can start
        Frame(0.03f);
        lowest = std::min(lowest, tile->transform().position().y);
    }
    EXPECT_NEAR(lowest, -3.2f, 1e-3f);
    EXPECT_NEAR(tile->transform().position().y, 0.0f, 1e-3f);
}

TEST_F(RunnerTest, CameraLowersItsOffsetUnderARoof) {
    // Under a roof the camera comes down by the height above ground level divided by 2.5: at y 4
    // that is 5 / 2.5 = 2. At y -5 the lower level counts, which is 15.7 below, and from 15
    // upwards nothing is taken off.
    struct Case {
        float y;
        float drop;
    };
    // Ground level -1, or -20.7 below it; no change from 15 above it.
    const Case cases[] = {{4.0f, 2.0f}, {14.0f, 0.0f}, {20.0f, 0.0f}, {-1.0f, 0.0f}, {-10.0f, 10.7f / 2.5f},
                          {-5.0f, 0.0f}};
    // The probe would set the roof flag from the real scene and overwrite the value this test
    // chooses.
    hero->CancelInvoke("CheckCeintBlock");
    // The camera follows an empty object, which stays at the height it is given; the runner would
    // fall or be pushed by the ground.
    GameObject* target = GameObject::Create("Target");
    follow->objectFollow = target;
    // A short follow time lets the camera settle within the second, so what is measured is the
    // offset and not the lag.
    follow->timeFollow = 0.05f;
    for (const bool underRoof : {true, false}) {
        Modules::SetAllowHoverbike(!underRoof);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.y) + (underRoof ? " under a roof" : " in the open"));
            target->transform().SetPosition({0.0f, c.y, 0.0f});
            Advance(1.0f);
            const float offset = camera->transform().position().y - c.y;
            EXPECT_NEAR(offset, follow->deltaPoint.y - (underRoof ? c.drop : 0.0f), 1e-2f);
        }
    }
}

// A flight turns the camera up towards the horizon, which shows as a smaller pitch. When the
// flight is over, the target angle must return exactly and the camera must ease back to it.
TEST_F(RunnerTest, CameraLooksLevelDuringAFlightAndReturnsToTheRunningView) {
    const float runningPitch = follow->originAngle.x;
    Advance(1.0f);
    ASSERT_NEAR(camera->transform().eulerAngles().x, runningPitch, 0.5f);
    Modules::useJumper = true;
    hero->JumpHero();
    float lowest = runningPitch;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // The smallest pitch over the second is kept, so the check does not depend on when the
        // view is flattest.
        lowest = std::min(lowest, camera->transform().eulerAngles().x);
    }
    EXPECT_LT(lowest, runningPitch - 8.0f);
    Modules::useJumper = false;
    Advance(4.0f);
    EXPECT_EQ(follow->deltaAngle, follow->originAngle);
    EXPECT_NEAR(camera->transform().eulerAngles().x, runningPitch, 0.5f);
}

TEST_F(RunnerTest, CameraHoldsAFixedViewThenFollowsAgain) {
    Modules::timeShowChest = 1.5f;
    // The arguments are place, angle, time to hold and the follow time to use afterwards. The view
    // is fixed for 1.5 s, so it still holds at 1.4 s and has been released by 1.6 s, when
    // timeFollow has become 1.
    follow->SetPointAngle({0.0f, 19.5f, -5.5f}, {25.0f, 0.0f, 0.0f}, Modules::timeShowChest, 1.0f);
    Advance(1.4f);
    EXPECT_FALSE(follow->allowFollow);
    EXPECT_NEAR(glm::distance(camera->transform().position(), Vector3(0.0f, 19.5f, -5.5f)), 0.0f, 1e-4f);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 25.0f, 1e-2f);
    Advance(0.2f);
    EXPECT_TRUE(follow->allowFollow);
    EXPECT_FLOAT_EQ(follow->timeFollow, 1.0f);
    Advance(0.5f);
    EXPECT_GT(glm::distance(camera->transform().position(), Vector3(0.0f, 19.5f, -5.5f)), 0.5f);
}

// The same rules with the character model and its clips: the clip kinds follow the actions.
class DressedRunnerTest : public RunnerTest {
protected:
    DressedRunnerTest() : RunnerTest(true) {}
};

// mesAniRunNow changes in the same call as the command, so it is checked without a frame in
// between. The return to running comes later, when the side step is over.
TEST_F(DressedRunnerTest, ClipKindsFollowTheActions) {
    ASSERT_TRUE(hero->aniHero);
    EXPECT_TRUE(hero->aniHero->IsPlaying(hero->aniRunNormal->name));
    hero->MoveLeft(true);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::moveNormalLeft);
    Advance(1.0f);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);  // back to running when the side step ends
    hero->MoveUp(true);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal);
    Advance(2.0f);
    hero->MoveDown(true);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::downNormal);
    Advance(2.0f);
    // The roll lasts as long as its clip. If its end were missed, the collider would stay at half
    // height.
    EXPECT_FALSE(hero->isDown);  // the roll ends with its clip
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale.y, hero->originScaleY);

    // The barrier stands at x -5 because the left move at the start has put the runner in lane -1.
    AddTestObstacle(track, "Barrier", {-5.0f, 2.0f, 12.0f}, {4.0f, 4.0f, 2.0f})->typeFalling = TypeFalling::front;
    mover->speed = 30.0f;
    Advance(0.6f);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieFront);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST_F(DressedRunnerTest, LaneChangeInTheAirKeepsTheJumpClip) {
    hero->MoveUp(true);
    Advance(0.1f);
    ASSERT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal);
    // The jump clip comes from a list, and the first entry need not be the one playing. If it is
    // not, the name stays empty and the check that it goes on playing is left out.
    const std::string jumpClip = hero->aniHero->IsPlaying(hero->aniJumpNormal.front()->name)
                                     ? hero->aniJumpNormal.front()->name
                                     : std::string();
    hero->MoveLeft(true);
    EXPECT_TRUE(hero->mesStartMove);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal);  // no side clip in the air
    EXPECT_FALSE(hero->aniHero->IsPlaying(hero->aniLeftNormal->name));
    if (!jumpClip.empty()) {
        EXPECT_TRUE(hero->aniHero->IsPlaying(jumpClip));
    }
    Advance(0.5f);
    EXPECT_EQ(hero->numberLaneOld, -1);
    EXPECT_NEAR(Position().x, -5.0f, 1e-3f);
}

// The track's own obstacle models, met at running speed the way the bot meets them.
class RunnerOnModelsTest : public RunnerTest {
protected:
    RunnerOnModelsTest() : RunnerTest(true) {}  // with its clips: a roll lasts as long as its clip

    // One segment template (its obstacles given) built as the track builds it, 40 ahead on the
    // test track, its content started, the track moving towards the runner at 30; its content
    // (null when the template does not load).
    TerrainInformation* RunTowards(const char* obstacles) {
        auto load = TerrainCatalogueFromText(std::string(R"({"templates": [{"codeTerrain": "R01", "lengthTerrain": 80, "obstacles": [)") +
                                                 obstacles + R"(]}], "scenes": [{"name": "s", "listTerrain": ["R01"]}]})",
                                             "t.json");
        // A fatal assertion cannot be used in a function that returns a value, so a failed load is
        // recorded here and null is returned. Callers have to assert on the result before they use
        // it.
        EXPECT_TRUE(load.catalogue) << load.error;
        if (!load.catalogue) return nullptr;
        GameObject* segment = BuildTrackSegment(load.catalogue->templates[0], *track);
        segment->transform().localPosition = {0.0f, 0.0f, 40.0f};
        auto* content = segment->GetComponent<TerrainInformation>();
        // The content is started before it is restarted, and the track gets its speed only when
        // the segment is complete.
        content->GetStart();
        content->Restart(false);
        mover->speed = 30.0f;
        return content;
    }
    // Positions are relative to the segment, which stands at 40. The ramp at -7.4 is therefore
    // centred at 32.6 and runs from 27.6 to 37.6. The train at 10 is centred at 50 and reaches
    // from 37.6 to 62.4, so its roof begins where the ramp ends.
    static constexpr const char* kRampAndTrain =
        R"({"kind": "trainRamp", "lane": 0, "z": -7.4}, {"kind": "standingTrain", "lane": 0, "z": 10})";
    // A ramp up to a parked train in the middle lane, a parked train alone in the right lane.
    static constexpr const char* kRampAndTwoTrains =
        R"({"kind": "trainRamp", "lane": 0, "z": -7.4}, {"kind": "standingTrain", "lane": 0, "z": 10},
            {"kind": "standingTrain", "lane": 1, "z": 10})";
    // The model is put under the track and moved to its place before it gets its colliders, and
    // from then on it travels with the track.
    void Place(model::WorldModel built, const Vector3& at) {
        built.root->transform().SetParent(&track->transform(), false);
        built.root->transform().localPosition = at;
        AttachColliders(built);
    }
};

TEST_F(RunnerOnModelsTest, ARampCarriesTheRunnerOntoTheTrainRoofAndATrainWithoutOneStopsIt) {
    // A segment as the track builds it: a ramp up to a parked train in the middle lane, a
    // parked train alone in the right lane.
    TerrainInformation* content = RunTowards(kRampAndTwoTrains);
    ASSERT_TRUE(content);
    GameObject* segment = &content->gameObject();
    while (-track->transform().localPosition.z < 50.0f) Frame(0.01f);  // halfway along the roof
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_NEAR(Position().y, model::kTrainHeight, 0.4f);

    while (-track->transform().localPosition.z < 80.0f) Frame(0.01f);  // off the roof's far end, down again
    hero->MoveRight(true);
    Advance(0.5f);
    // The track has moved far back by now, so its position is subtracted to put the segment 60
    // ahead of the world's origin. With the track at -95 the local value is 155.
    segment->transform().localPosition.z = 60.0f - track->transform().localPosition.z;
    content->Restart(false);
    // The train's near end is about 57.6 ahead, which takes just under 2 s at 30. The wait leaves
    // enough time for the crash, as no ramp leads up in this lane.
    Advance(3.5f);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

// The low barrier and the buffer stop are jumped over and the high barrier is rolled under. One
// timing has to work for all three.
TEST_F(RunnerOnModelsTest, TimedJumpsAndRollsPassTheBarrierModels) {
    struct Case {
        const char* name;
        model::WorldModel (*build)(engine::GameObject*);
        bool jump;
    };
    for (const Case& c : {Case{"low barrier", model::LowBarrier, true}, Case{"buffer stop", model::BufferStop, true},
                          Case{"high barrier", model::HighBarrier, false}}) {
        SCOPED_TRACE(c.name);
        track->transform().localPosition = {0.0f, 0.0f, 0.0f};
        model::WorldModel built = c.build(nullptr);
        Place(built, {0.0f, 0.0f, 20.0f});
        mover->speed = 30.0f;
        Frame();
        // Each answer started as late as a player would: a quarter second out.
        Advance(20.0f / 30.0f - 0.25f);
        // About 0.42 s at 30 have used up 12.5 of the 20 units, so the barrier's centre is some
        // 7.5 units away when the answer starts.
        c.jump ? hero->MoveUp(true) : hero->MoveDown(true);
        Advance(1.0f);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        // The track stops before the model is removed, and the extra second lets the runner land
        // or finish its roll before the next barrier.
        mover->speed = 0.0f;
        engine.Destroy(built.root);
        Advance(1.0f);
    }
}

TEST_F(RunnerOnModelsTest, ARollOffTheEndOfARoofLandsOnTheRails) {
    ASSERT_TRUE(RunTowards(kRampAndTrain));
    // Just past the roof's far end (z 62.4 on the track), still high in the air.
    while (-track->transform().localPosition.z < 63.5f) Frame(0.01f);
    // Makes sure the roll really starts in the air; from a runner already on the rails the test
    // would prove nothing.
    ASSERT_GT(Position().y, 4.0f);
    hero->MoveDown(true);
    Advance(1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_NEAR(Position().y, 0.0f, 0.3f);
}

TEST_F(RunnerOnModelsTest, ARollHalfwayUpARampKeepsTheRunnerOnIt) {
    ASSERT_TRUE(RunTowards(kRampAndTrain));
    // The three rolls start at 29.6, 32.6 and 35.6 on the track. Each covers about 12 units in 0.4
    // s, so all of them carry the runner over the end of the ramp at 37.6 and onto the roof.
    for (float along : {0.2f, 0.5f, 0.8f}) {
        SCOPED_TRACE(along);
        // The ramp runs from 27.6 to 37.6 on the track.
        while (-track->transform().localPosition.z < 27.6f + 10.0f * along) Frame(0.01f);
        hero->MoveDown(true);
        Advance(0.4f);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_GT(Position().y, -0.2f);  // on the ramp, the roof or the rails: never through them
        // A crashed run stops the track, and the loop that waits for the next position would then
        // go on forever.
        if (Modules::statusGame != StatusGame::play) return;
        // The track goes back to its start so that the ramp lies ahead again. During the 0.3 s of
        // settling it moves about 9 units, still well short of the ramp.
        track->transform().localPosition.z = 0.0f;
        hero->ReStart();
        Advance(0.3f);
    }
}
