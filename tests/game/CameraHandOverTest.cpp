/*
 * Drives the camera through a run's start and its crash, in small scenes built by hand. One test
 * lets the menu animation play until a trigger passes the camera to the follower; the other starts
 * the follower directly and sets the game status to say whether the runner has crashed. Both give
 * the follower its running view first, let time pass, then read where the camera ended up.
 */
#include "GameStateFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/CameraViews.h"
#include "game/content/RunnerTestScene.h"
#include "game/runner/CameraController.h"

#include <cmath>

using engine::GameObject;

TEST_F(GameStateTest, PlayTriggerSwingsTheCameraRoundAndHandsItToTheFollower) {
    GameObject* runner = GameObject::Create("Runner");
    runner->transform().localPosition = {0.0f, 0.0f, 0.0f};
    Modules::mainCharacter = runner;
    GameObject* camera = GameObject::Create("Main Camera");
    // Inactive while it is put together, so the animator's controller and the follower's view are
    // set before the object is switched on.
    camera->SetActive(false);
    auto* animator = camera->AddComponent<engine::Animator>();
    animator->SetController(CameraMenuController());
    auto* follow = camera->AddComponent<CameraController>();
    follow->originPoint = kRunView.position;
    follow->originAngle = kRunView.euler;
    camera->SetActive(true);

    Advance(2.0f);
    EXPECT_TRUE(animator->IsInState("CameraMenu"));
    EXPECT_FALSE(follow->mesStartFollow);  // the menu animation owns the camera
    EXPECT_NEAR(camera->transform().position().z, kMenuView.position.z, 0.5f);

    animator->SetTrigger("TriPlay");
    Advance(1.5f);
    EXPECT_TRUE(follow->mesStartFollow);
    EXPECT_FALSE(animator->enabled());
    // The test never sets objectFollow, so the follower has to find the runner by itself.
    EXPECT_EQ(follow->objectFollow.get(), runner);
    runner->transform().localPosition = {5.0f, 0.0f, 0.0f};
    Advance(2.0f);
    EXPECT_NEAR(camera->transform().position().x, 5.0f + kRunView.position.x, 0.05f);
    EXPECT_NEAR(camera->transform().position().y, kRunView.position.y, 0.05f);
}

namespace {

// Where a point is in the camera's picture: x and y from -1 to 1 across it, z ahead of it.
engine::Vector3 InPicture(const engine::Transform& camera, const engine::Vector3& point) {
    constexpr float kHalfFieldOfView = 30.0f, kAspect = 480.0f / 800.0f;
    const engine::Vector3 local = glm::inverse(camera.rotation()) * (point - camera.position());
    const float half = std::tan(glm::radians(kHalfFieldOfView));
    // At z = 10 the half height is 10 * tan(30°) = 5.77 and the half width 0.6 of that, 3.46. A
    // point behind the camera gives a negative z and mirrored x and y, so check z first.
    return {local.x / (local.z * half * kAspect), local.y / (local.z * half), local.z};
}

}  // namespace

TEST_F(GameStateTest, AfterACrashTheCameraRisesOverWhatHidesTheRunner) {
    engine::PhysicsWorld physics{engine};
    const engine::Vector3 chest{0.0f, 1.0f, 0.0f};
    const struct {
        const char* what;
        float trainEnd;  // where a carriage 6 high and 15 long behind the runner ends; 0: none
        StatusGame status;
        bool moves;  // the camera leaves the running view
    } cases[] = {
        {"crashed on open ground", 0.0f, StatusGame::over, false},
        {"crashed a step past the end of a train roof", -1.0f, StatusGame::over, true},
        {"crashed at the foot of the train it ran off", -0.1f, StatusGame::over, true},
        {"running past it", -1.0f, StatusGame::play, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* track = GameObject::Create("Track");
        AddTestBlock(track, "Ground", {0.0f, -0.5f, 0.0f}, {15.0f, 1.0f, 100.0f}, "KVL-Terrain");
        // The centre lies half a length behind the end: an end at -1 puts it at -8.5, and the
        // carriage spans z from -16 to -1.
        if (c.trainEnd < 0.0f)
            AddTestBlock(track, "Carriage", {0.0f, 3.0f, c.trainEnd - 7.5f}, {4.0f, 6.0f, 15.0f}, "KVL-Barrier");
        GameObject* runner = GameObject::Create("Runner");
        Modules::mainCharacter = runner;
        GameObject* camera = GameObject::Create("Main Camera");
        auto* follow = camera->AddComponent<CameraController>();
        follow->originPoint = kRunView.position;
        follow->originAngle = kRunView.euler;
        follow->CallStart();
        Modules::statusGame = c.status;
        Advance(1.5f);

        const engine::Transform& view = camera->transform();
        EXPECT_EQ(glm::length(view.position() - kRunView.position) > 1.0f, c.moves);
        const engine::Vector3 seen = InPicture(view, chest);
        EXPECT_GT(seen.z, 0.0f);
        EXPECT_LT(std::abs(seen.x), 0.5f);
        EXPECT_LT(std::abs(seen.y), 0.8f);
        if (c.status == StatusGame::over) {
            engine::RaycastHit hit;
            // The ray stops at the camera, so blocks beyond it do not count.
            const engine::Vector3 to = view.position() - chest;
            EXPECT_FALSE(physics.Raycast(chest, glm::normalize(to), glm::length(to), ~0u, hit))
                << "hidden by " << (hit.object ? hit.object->name : "?");
        }
        // Destroyed at once, or this case's carriage could still block the next one's ray.
        for (GameObject* o : {track, runner, camera}) engine.DestroyImmediate(o);
    }
}
