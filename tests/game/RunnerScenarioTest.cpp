// The runner's rules on small tracks built in code, driven through its public commands.
#include "GameStateFixture.h"

#include "engine/animation/Animation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/content/RunnerFactory.h"
#include "game/content/RunnerTestScene.h"
#include "game/core/FlowInterfaces.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class FakeSaveMe : public engine::Behaviour<FakeSaveMe>, public IMessageBox {
public:
    void StartShowMessage() override { ++shown; }
    int shown = 0;
};

}  // namespace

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
        AddTestBlock(track, "Ground", {0.0f, -0.5f, 100.0f}, {15.0f, 1.0f, 300.0f}, "KVL-Terrain");
        RunnerParts runner = BuildRunner(engine, "001", withModel);
        hero = runner.hero;
        Modules::mainCharacter = runner.root;
        follow->objectFollow = runner.root;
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

    engine::PhysicsWorld physics{engine};
    GameObject* camera;
    CameraController* follow;
    GameObject* track;
    TestTrackMover* mover;
    HeroController* hero;
};

TEST_F(RunnerTest, TwoQuickLeftSwipesEndInTheLeftLane) {
    hero->MoveLeft(true);
    Frame();
    hero->MoveLeft(true);  // busy: queued, then dropped at the outer lane
    EXPECT_EQ(hero->addMoreMove, 1);
    Advance(1.0f);
    EXPECT_EQ(hero->numberLaneOld, -1);
    EXPECT_NEAR(Position().x, -5.0f, 1e-3f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(RunnerTest, QueuedMoveRunsWhenTheLaneChangeEnds) {
    hero->MoveLeft(true);
    Frame();
    hero->MoveRight(true);
    Advance(1.0f);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
}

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
    Modules::gameGuide = "YES";
    hero->MoveLeft(true);
    Advance(0.6f);
    EXPECT_EQ(hero->numberLaneOld, -1);
    Modules::gameGuide = "NO";
    Modules::useRocket = true;
    hero->MoveLeft(true);
    Advance(0.6f);
    EXPECT_EQ(hero->numberLaneOld, -1);
}

TEST_F(RunnerTest, SideHitBouncesBackAndStopsTheWorldUntilTheBounceEnds) {
    AddTestObstacle(track, "WagonLeft", {-5.0f, 3.0f, 0.0f}, {4.0f, 6.0f, 30.0f});
    Advance(0.1f);
    Modules::distanceEnemy = 2;
    hero->MoveLeft(true);
    bool stopped = false;
    for (int i = 0; i < 60 && !stopped; ++i) {
        Frame();
        stopped = Modules::speedAddMoreUse == 0.0f;
    }
    ASSERT_TRUE(stopped) << "the side hit never stopped the world";
    EXPECT_FALSE(hero->doneBackHero);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    Advance(1.0f);
    EXPECT_TRUE(hero->doneBackHero);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    Advance(Modules::timeFarEnemy + 0.1f);
    EXPECT_EQ(Modules::distanceEnemy, 2);  // the pursuer falls back again
}

TEST_F(RunnerTest, HeadOnHitCrashesAndOffersTheRevive) {
    GameObject* box = GameObject::Create("SaveMe");
    box->SetActive(false);
    auto* saveMe = box->AddComponent<FakeSaveMe>();
    Modules::mesSaveMeBox = box;
    struct Case {
        TypeFalling falling;
        StatusHero status;
        float offerAfter;
    };
    AddTestObstacle(track, "Barrier", {0.0f, 2.0f, 12.0f}, {4.0f, 4.0f, 2.0f})->typeFalling = TypeFalling::front;
    mover->speed = 30.0f;
    Advance(0.6f);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
    EXPECT_EQ(saveMe->shown, 0);
    Advance(1.0f);
    EXPECT_EQ(saveMe->shown, 1);
    EXPECT_TRUE(box->activeSelf());
}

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
    Modules::mesSaveMeBox = box;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.falling));
        Modules::statusGame = StatusGame::play;
        saveMe->shown = 0;
        hero->ReStart();
        hero->ColliderWithBarrier(c.falling);
        EXPECT_EQ(hero->statusHero, c.status);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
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
    ramp->gameObject().transform().SetLocalEulerAngles({-20.0f, 0.0f, 0.0f});
    BarrierInformation* wagon = AddTestObstacle(track, "Wagon", {0.0f, 3.0f, 42.0f}, {4.0f, 6.0f, 40.0f});
    wagon->typeBarrier = TypeBarrier::neverFall;
    mover->speed = 30.0f;
    Advance(2.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_NEAR(Position().y, 6.0f, 0.3f);
}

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
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale.y, hero->originScaleY * 0.5f);
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localPosition.y, hero->originPointY * 0.5f);
    EXPECT_TRUE(hero->doneJumpHero);
    Advance(0.1f);
    EXPECT_LT(Position().y, high - 1.0f);  // 20 x speed x 2 units/s straight down
}

TEST_F(RunnerTest, CeilingProbeLocksTheHeadStartUnderARoof) {
    Advance(0.6f);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    AddTestBlock(track, "Roof", {0.0f, 9.5f, 0.0f}, {15.0f, 1.0f, 20.0f}, "KVL-Barrier");
    Advance(0.6f);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    AddTestBlock(track, "Signal", {0.0f, 8.0f, 0.0f}, {2.0f, 1.0f, 2.0f}, "Default");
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
        return 1.0f - (camera->transform().position()[axis] - cameraStart) / moved;
    };
    Advance(1.0f);
    hero->MoveLeft(true);
    EXPECT_FLOAT_EQ(follow->timeFollow, follow->originTimeFollow);
    const float sideLag = lagAfter(0, 0.3f);
    Advance(1.0f);
    hero->MoveUp(true);
    EXPECT_FLOAT_EQ(follow->timeFollow, 1.0f);
    const float upLag = lagAfter(1, 0.3f);
    EXPECT_GT(upLag, sideLag + 0.2f);
    EXPECT_GT(sideLag, 0.0f);  // smoothed, not glued
}

// The same rules with the character model and its clips: the clip kinds follow the actions.
class DressedRunnerTest : public RunnerTest {
protected:
    DressedRunnerTest() : RunnerTest(true) {}
};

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
    EXPECT_FALSE(hero->isDown);  // the roll ends with its clip
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale.y, hero->originScaleY);

    AddTestObstacle(track, "Barrier", {-5.0f, 2.0f, 12.0f}, {4.0f, 4.0f, 2.0f})->typeFalling = TypeFalling::front;
    mover->speed = 30.0f;
    Advance(0.6f);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieFront);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}
