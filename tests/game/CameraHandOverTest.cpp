/*
 * Runs the menu camera's animator and its follower together: the animator holds the camera until
 * the play trigger, then the follower takes over and tracks the runner.
 */
#include "GameStateFixture.h"

#include "engine/animation/Animator.h"
#include "game/content/CameraViews.h"
#include "game/runner/CameraController.h"

using engine::GameObject;

TEST_F(GameStateTest, PlayTriggerSwingsTheCameraRoundAndHandsItToTheFollower) {
    GameObject* runner = GameObject::Create("Runner");
    runner->transform().localPosition = {0.0f, 0.0f, 0.0f};
    Modules::mainCharacter = runner;
    GameObject* camera = GameObject::Create("Main Camera");
    // Kept inactive until the controller and the follower's origin are set, so activation finds
    // both ready.
    camera->SetActive(false);
    auto* animator = camera->AddComponent<engine::Animator>();
    animator->SetController(CameraMenuController());
    auto* follow = camera->AddComponent<CameraController>();
    follow->originPoint = kRunView.position;
    follow->originAngle = kRunView.euler;
    camera->SetActive(true);

    // Without the trigger, waiting alone must not start the hand-over.
    Advance(2.0f);
    EXPECT_TRUE(animator->IsInState("CameraMenu"));
    EXPECT_FALSE(follow->mesStartFollow);  // the menu animation owns the camera
    EXPECT_NEAR(camera->transform().position().z, kMenuView.position.z, 0.5f);

    animator->SetTrigger("TriPlay");
    Advance(1.5f);
    EXPECT_TRUE(follow->mesStartFollow);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(follow->objectFollow.get(), runner);
    // The runner moves after the hand-over, so reaching x = 5 plus the view's offset proves the
    // camera follows instead of resting at its end pose.
    runner->transform().localPosition = {5.0f, 0.0f, 0.0f};
    Advance(2.0f);
    EXPECT_NEAR(camera->transform().position().x, 5.0f + kRunView.position.x, 0.05f);
    EXPECT_NEAR(camera->transform().position().y, kRunView.position.y, 0.05f);
}
