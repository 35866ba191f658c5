// Interface bodies on Box2D: they fall onto their own floor, follow it down, never meet each
// other, and step the same way every time.
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/World2D.h"
#include "tests/engine/EngineFixture.h"

#include <vector>

namespace {

// The shared setup puts a World2D on the fixture's engine. The engine in world's braces is the
// inherited member, built before world and destroyed after it.
class World2DTest : public zvtest::EngineTest {
protected:
    // Here y and floor share one scale: a body at rest has a local y equal to its floor.
    engine::Body2D* Panel(float y, float floor) {
        engine::GameObject* object = Make("Panel");
        object->transform().localPosition = {0.0f, y, 0.0f};
        auto* body = object->AddComponent<engine::Body2D>();
        body->SetFloor(floor);
        return body;
    }
    // Adding a half before the cast rounds to the nearest frame, so a quotient just under a whole
    // number loses none: 0.1 s gives 5 frames, 1.5 s gives 75.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f), 0.02f); }
    static float Y(const engine::Body2D* body) { return body->transform().localPosition.y; }

    engine::World2D world{engine};
};

TEST_F(World2DTest, ABodyFallsOntoItsFloorRestsAndFollowsItDown) {
    engine::Body2D* body = Panel(240.0f, 60.0f);
    body->AddForce({1.0f, -7000.0f});
    std::vector<float> path;
    for (int i = 0; i < 60; ++i) {
        Seconds(0.02f);
        path.push_back(Y(body));
    }
    EXPECT_LT(path[0], 240.0f);
    for (float y : path) EXPECT_GT(y, 60.0f - 2.0f);  // never through its floor, a skin at most on impact
    EXPECT_NEAR(Y(body), 60.0f, 0.5f);
    EXPECT_TRUE(body->resting()) << body->velocity().y;
    const float x = body->transform().localPosition.x;
    Seconds(1.0f);
    EXPECT_NEAR(body->transform().localPosition.x, x, 0.01f);  // friction holds it

    body->SetFloor(0.0f);
    Seconds(0.1f);
    // Resting is accepted within 0.5 of 60, so a value under 59 means the body really left its old
    // floor.
    EXPECT_LT(Y(body), 59.0f);
    Seconds(1.0f);
    EXPECT_NEAR(Y(body), 0.0f, 0.5f);
    EXPECT_TRUE(body->resting());
}

TEST_F(World2DTest, BodiesPassThroughEachOtherAndAMovedObjectIsTeleported) {
    engine::Body2D* low = Panel(0.0f, 0.0f);
    engine::Body2D* high = Panel(200.0f, 0.0f);  // its floor is under the other one
    Seconds(1.5f);
    EXPECT_NEAR(Y(low), 0.0f, 0.5f);
    // Both end at the same height; had they collided, the upper one would have stopped on top of
    // the lower.
    EXPECT_NEAR(Y(high), 0.0f, 0.5f);
    high->transform().localPosition.y = 300.0f;
    Seconds(0.02f);
    // One frame of falling covers little, so a height above 250 shows the step kept the written
    // position instead of restoring the old one near 0.
    EXPECT_GT(Y(high), 250.0f);
    EXPECT_EQ(world.bodyCount(), 2u);
    low->gameObject().SetActive(false);
    // No frame runs in between, so deactivation must drop the body from the count at once.
    EXPECT_EQ(world.bodyCount(), 1u);
}

TEST_F(World2DTest, TheSameStartGivesTheSamePath) {
    auto run = [] {
        // Each run builds its own engine and world, so no state carries over from the first to the
        // second.
        engine::Engine other{engine::Engine::Options{1, true}};
        engine::World2D world2{other};
        engine::GameObject* object = other.CreateGameObject("Panel");
        object->transform().localPosition = {3.0f, 180.0f, 0.0f};
        auto* body = object->AddComponent<engine::Body2D>();
        body->SetFloor(20.0f);
        body->AddForce({1.0f, -7000.0f});
        std::vector<float> path;
        for (int i = 0; i < 50; ++i) {
            other.Tick(0.02f);
            path.push_back(object->transform().localPosition.y);
            path.push_back(object->transform().localPosition.x);
        }
        return path;
    };
    // The vectors are compared exactly, without tolerance, so even a rounding difference in one
    // frame fails.
    EXPECT_EQ(run(), run());
}

TEST_F(World2DTest, WithoutAWorldABodyStandsOnItsFloor) {
    // The fixture's world belongs to another engine, so this one has none.
    engine::Engine other{engine::Engine::Options{1, true}};
    engine::GameObject* object = other.CreateGameObject("Panel");
    object->transform().localPosition = {0.0f, 180.0f, 0.0f};
    auto* body = object->AddComponent<engine::Body2D>();
    body->SetFloor(20.0f);
    // Nothing has ticked yet: the setup calls alone must bring the body from 180 to exactly 20.
    EXPECT_EQ(object->transform().localPosition.y, 20.0f);
    EXPECT_TRUE(body->resting());
}

}  // namespace
