// Rigid bodies: forces, sleep, motion types, constraints, interpolation, and joining the world.
#include "engine/physics/SphereCollider.h"
#include "tests/engine/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::BoxCollider;
using engine::ForceMode;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::RigidbodyInterpolation;
using engine::SphereCollider;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* label = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

using BodyTest = zvtest::PhysicsTest;

TEST_F(BodyTest, ForceModesChangeTheVelocityNowOrOverTheNextStep) {
    struct Case {
        const char* label;
        ForceMode mode;
        Vector3 at_once;     // velocity right after AddForce
        Vector3 afterStep;   // and after one step of 0.02 s
    };
    // A body of mass 2, without gravity, given (0, -10, 0) in each mode.
    const Case cases[] = {
        {"velocity change", ForceMode::VelocityChange, Vector3(0, -10, 0), Vector3(0, -10, 0)},
        {"impulse", ForceMode::Impulse, Vector3(0, -5, 0), Vector3(0, -5, 0)},
        {"force", ForceMode::Force, Vector3(0), Vector3(0, -0.1f, 0)},
        {"acceleration", ForceMode::Acceleration, Vector3(0), Vector3(0, -0.2f, 0)},
    };
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto* body = Box(cases[i].label, Vector3(3.0f * static_cast<float>(i), 10.0f, 0.0f))->AddComponent<Rigidbody>();
        body->SetMass(2.0f);
        body->SetUseGravity(false);
        body->AddForce(Vector3(0, -10, 0), cases[i].mode);
        ExpectNear(body->velocity(), cases[i].at_once, 1e-5f, cases[i].label);
        bodies.push_back(body);
    }
    Steps(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) ExpectNear(bodies[i]->velocity(), cases[i].afterStep, 1e-5f, cases[i].label);
    Steps(1);  // a force lasts one step
    ExpectNear(bodies[2]->velocity(), Vector3(0, -0.1f, 0), 1e-5f, "force");

    auto* kinematic = Box("Kinematic", Vector3(-5.0f, 0.0f, 0.0f))->AddComponent<Rigidbody>();
    kinematic->SetKinematic(true);
    kinematic->AddForce(Vector3(0, 10, 0), ForceMode::VelocityChange);
    ExpectNear(kinematic->velocity(), Vector3(0.0f), 1e-6f, "kinematic bodies take no forces");
}

TEST_F(BodyTest, ASleepingBodyStandsStillUntilWokenOrGivenAVelocity) {
    GameObject* box = Box("Box", Vector3(0.0f, 5.0f, 0.0f));
    auto* body = box->AddComponent<Rigidbody>();
    Steps(5);
    body->SetVelocity(Vector3(0.0f));
    body->Sleep();
    const float height = box->transform().position().y;
    Seconds(1.0f);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(box->transform().position().y, height);

    body->WakeUp();
    Steps(10);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(box->transform().position().y, height - 0.1f);

    body->Sleep();
    body->SetVelocity(Vector3(0.0f, -1.0f, 0.0f));  // the way a fall is started
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(BodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Floor();
    GameObject* crate = Box("Crate", Vector3(0.0f, 0.5f, 0.0f));
    crate->AddComponent<Rigidbody>();
    GameObject* pusher = Box("Pusher", Vector3(-3.0f, 0.5f, 0.0f));
    auto* body = pusher->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    for (int i = 0; i < 50; ++i) {
        pusher->transform().localPosition.x += 0.05f;
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, -0.5f, 1e-4f);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f);  // no gravity, no push back
    EXPECT_GT(crate->transform().position().x, 0.4f);

    // Made dynamic it starts at rest, whatever it moved at, and falls when it may.
    pusher->transform().localPosition = Vector3(-5.0f, 3.0f, 0.0f);
    Steps(1);
    body->SetKinematic(false);
    body->SetUseGravity(false);
    EXPECT_EQ(body->velocity(), Vector3(0.0f));
    Steps(10);
    EXPECT_NEAR(pusher->transform().position().y, 3.0f, 1e-4f);
    body->SetUseGravity(true);
    Steps(10);
    EXPECT_LT(pusher->transform().position().y, 2.9f);
}

TEST_F(BodyTest, MovingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    GameObject* ball = Make("Ball");
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(0.0f, 0.0f, 5.0f));
    Steps(10);
    ball->transform().localPosition.x = 4.0f;  // a lane change
    Steps(10);
    ExpectNear(ball->transform().position(), Vector3(4.0f, 0.0f, 2.0f), 1e-3f);
    ExpectNear(body->velocity(), Vector3(0.0f, 0.0f, 5.0f), 1e-4f);
}

TEST_F(BodyTest, FrozenRotationKeepsABodyUprightWhereItWouldTopple) {
    struct Case {
        unsigned constraints;
        bool topples;
    };
    const Case cases[] = {{RigidbodyConstraints::None, true}, {RigidbodyConstraints::FreezeRotation, false}};
    Floor();
    std::vector<GameObject*> boxes;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const float x = 4.0f * static_cast<float>(i);
        Box("Ledge", Vector3(x, 0.5f, 0.0f));  // a tall box dropped half over a ledge
        GameObject* box = Box("Box", Vector3(x + 0.6f, 2.1f, 0.0f), Vector3(0.5f, 2.0f, 0.5f));
        box->AddComponent<Rigidbody>()->SetConstraints(cases[i].constraints);
        boxes.push_back(box);
    }
    Seconds(2.0f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Quaternion r = boxes[i]->transform().rotation();
        const float tilt = glm::degrees(glm::angle(r));
        if (cases[i].topples) {
            EXPECT_GT(tilt, 20.0f);
        } else {
            EXPECT_EQ(r, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
}

TEST_F(BodyTest, InterpolationShowsTheBodyBetweenStepsWithoutHoldingItBack) {
    struct Case {
        RigidbodyInterpolation interpolation;
        float shownAfterThreeHundredths;  // z of a body moving at 10 m/s
    };
    // After 0.03 s one step has run: without interpolation the body shows that step's pose
    // (0.2); with it, halfway from the step before (0 -> 0.2).
    const Case cases[] = {{RigidbodyInterpolation::None, 0.2f}, {RigidbodyInterpolation::Interpolate, 0.1f}};
    for (const Case& c : cases) {
        engine::Engine scene;
        engine::PhysicsWorld physics(scene);
        GameObject* ball = scene.CreateGameObject("Ball");
        ball->AddComponent<SphereCollider>();
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetInterpolation(c.interpolation);
        body->SetVelocity(Vector3(0.0f, 0.0f, 10.0f));
        scene.Tick(0.03f);
        EXPECT_NEAR(ball->transform().position().z, c.shownAfterThreeHundredths, 1e-4f);

        // Moving the object sideways every frame, as lane changes do, costs no simulated progress.
        for (int i = 0; i < 60; ++i) {
            ball->transform().localPosition.x += 0.05f;
            scene.Tick(1.0f / 60.0f);
        }
        const double simulated = scene.time().fixedTime;
        EXPECT_NEAR(ball->transform().position().x, 3.0f, 1e-3f);
        EXPECT_NEAR(ball->transform().position().z, 10.0 * simulated, 0.21f);
        EXPECT_NEAR(body->velocity().z, 10.0f, 1e-4f);
    }
}

TEST_F(BodyTest, BodiesAndCollidersJoinAndLeaveTheWorldWithTheirObjects) {
    // A world made after its scene takes in what is already there.
    engine::Engine scene;
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->transform().localPosition.y = -0.5f;
    floor->AddComponent<BoxCollider>()->size = Vector3(20.0f, 1.0f, 20.0f);
    GameObject* crate = scene.CreateGameObject("Crate");
    crate->transform().localPosition.y = 4.0f;
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    engine::PhysicsWorld physics(scene);
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_EQ(physics.bodyCount(), 1u);
    for (int i = 0; i < 10; ++i) scene.Tick(0.02f);
    EXPECT_LT(crate->transform().position().y, 3.9f);

    // A collider added below a body in flight joins its shape: the crate lands on a leg.
    GameObject* leg = scene.CreateGameObject("Leg", crate);
    leg->transform().localPosition.y = -1.0f;
    leg->AddComponent<BoxCollider>()->size = Vector3(0.4f, 1.0f, 0.4f);
    EXPECT_EQ(leg->GetComponent<BoxCollider>()->attachedRigidbody(), body);
    for (int i = 0; i < 100; ++i) scene.Tick(0.02f);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f);

    // Without its body the crate's colliders stay where they are, as static ones.
    scene.Destroy(body);
    scene.Tick(0.02f);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(leg->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    for (int i = 0; i < 25; ++i) scene.Tick(0.02f);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f);

    // A copy is a body of its own, with the original's settings.
    crate->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* copy = engine::Instantiate(*crate, Vector3(5.0f, 3.0f, 0.0f), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(physics.bodyCount(), 2u);
    EXPECT_EQ(physics.colliderCount(), 5u);
    EXPECT_FALSE(copy->GetComponent<Rigidbody>()->useGravity());
    for (int i = 0; i < 25; ++i) scene.Tick(0.02f);
    EXPECT_NEAR(copy->transform().position().y, 3.0f, 1e-4f);

    crate->SetActive(false);
    EXPECT_EQ(physics.colliderCount(), 3u);
    EXPECT_EQ(physics.bodyCount(), 1u);
}

}  // namespace
