// Ray casts and sphere overlaps: layers, distances, triggers and compound bodies.
#include "engine/physics/SphereCollider.h"
#include "tests/engine/PhysicsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

// An infinite limit leaves the ray without an end, so it still reaches the box placed 500 units
// out.
constexpr float kUnbounded = engine::Mathf::Infinity;

// Turns query results into names so that a failed match prints readable text. Every pointer is
// dereferenced, so none may be null. The order stays that of the query, which is why the callers
// use unordered matchers.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (GameObject* o : objects) names.push_back(o->name);
    return names;
}

using QueriesTest = zvtest::PhysicsTest;

// The boxes stand in a row along x and the ray starts at the origin, so the mask, the limit and
// the trigger setting alone decide which box answers.
TEST_F(QueriesTest, ARayFindsTheNearestColliderOnTheLayersAskedFor) {
    constexpr int kNear = 20, kFar = 21, kDistant = 22;
    Box("Near", Vector3(5.0f, 0.0f, 0.0f))->layer = kNear;
    Box("Far", Vector3(10.0f, 0.0f, 0.0f))->layer = kFar;
    Box("Distant", Vector3(500.0f, 0.0f, 0.0f))->layer = kDistant;
    // The closest box of all, and on Near's layer, so a mask that lets Near through lets Gate
    // through as well. Only the trigger argument can keep it out.
    GameObject* gate = Box("Gate", Vector3(2.0f, 0.0f, 0.0f));
    gate->layer = kNear;
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    Steps(1);  // settings are read at each step

    struct Case {
        const char* label;
        unsigned mask;
        float maxDistance;
        QueryTriggers triggers;
        const char* expected;  // null: no hit
        // Distance to the face turned towards the origin, half a unit before the centre: 10 - 0.5
        // = 9.5 for Far.
        float distance;
    };
    // The limits 4.45 and 4.55 lie on either side of Near's face at 4.5. The empty mask is tried
    // with triggers included, so that even Gate has to stay unseen.
    const Case cases[] = {
        {"nearest", ~0u, kUnbounded, QueryTriggers::Ignore, "Near", 4.5f},
        {"masked", 1u << kFar, kUnbounded, QueryTriggers::Ignore, "Far", 9.5f},
        {"nearest of two layers", (1u << kFar) | (1u << kDistant), kUnbounded, QueryTriggers::Ignore, "Far", 9.5f},
        {"unbounded reaches far", 1u << kDistant, kUnbounded, QueryTriggers::Ignore, "Distant", 499.5f},
        {"bounded stops short", 1u << kDistant, 100.0f, QueryTriggers::Ignore, nullptr, 0.0f},
        {"just short", ~0u, 4.45f, QueryTriggers::Ignore, nullptr, 0.0f},
        {"just long enough", ~0u, 4.55f, QueryTriggers::Ignore, "Near", 4.5f},
        {"triggers when asked", ~0u, kUnbounded, QueryTriggers::Collide, "Gate", 1.5f},
        {"no layer", 0u, kUnbounded, QueryTriggers::Collide, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        Collider* collider = nullptr;
        // The direction need not be a unit vector.
        const bool found = world.Raycast(Vector3(0.0f), Vector3(2.0f, 0.0f, 0.0f), c.maxDistance, c.mask, hit,
                                         c.triggers, &collider);
        // Stops the test on a mismatch, because the hit is only worth reading after a cast that
        // found something.
        ASSERT_EQ(found, c.expected != nullptr) << c.label;
        if (!found) continue;
        EXPECT_EQ(hit.object->name, c.expected) << c.label;
        EXPECT_EQ(collider, hit.object->GetComponent<Collider>()) << c.label;
        // The direction has length 2, so a distance counted in multiples of it would give 2.25 for
        // Near. The expected 4.5 is in world units.
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.label;
        EXPECT_NEAR(hit.point.x, c.distance, 2e-3f) << c.label;
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f) << c.label;
    }

    // The game asks through PhysicsQueries, which never sees triggers.
    ASSERT_EQ(engine::PhysicsQueries::Current(), &world);
    RaycastHit hit;
    ASSERT_TRUE(engine::PhysicsQueries::Current()->Raycast(Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), kUnbounded, ~0u, hit));
    EXPECT_EQ(hit.object->name, "Near");
}

// Every query here uses a sphere of radius 1 around the origin, and the objects are placed just
// inside or outside its reach.
TEST_F(QueriesTest, ASphereFindsWhatTouchesIt) {
    constexpr int kTrack = 20, kItems = 21;
    Box("Inside", Vector3(0.0f))->layer = kTrack;
    Box("Touching", Vector3(1.4f, 0.0f, 0.0f))->layer = kTrack;  // its face 0.9 from the centre
    Box("Beyond", Vector3(2.0f, 0.0f, 0.0f))->layer = kTrack;    // 1.5 away
    // A trigger whose nearest point is 1.2 - 0.3 = 0.9 from the centre, so it touches the sphere.
    GameObject* coin = Make("Coin");
    coin->layer = kItems;
    coin->transform().localPosition = Vector3(0.0f, 1.2f, 0.0f);
    auto* coinShape = coin->AddComponent<SphereCollider>();
    coinShape->radius = 0.3f;
    coinShape->isTrigger = true;
    GameObject* twice = Box("Twice", Vector3(-1.2f, 0.0f, 0.0f));  // two colliders, one object
    twice->layer = kTrack;
    twice->AddComponent<BoxCollider>()->center = Vector3(0.0f, 0.0f, 0.2f);
    Steps(1);

    std::vector<GameObject*> objects;
    world.OverlapSphere(Vector3(0.0f), 1.0f, ~0u, objects);
    // The object overload returns triggers without being asked, and names Twice once although both
    // of its colliders touch.
    EXPECT_THAT(Names(objects), UnorderedElementsAre("Inside", "Touching", "Coin", "Twice"));
    objects.clear();
    world.OverlapSphere(Vector3(0.0f), 1.0f, 1u << kItems, objects);
    EXPECT_THAT(Names(objects), UnorderedElementsAre("Coin"));

    std::vector<Collider*> colliders;
    // The collider overload lists each shape by itself, so four entries are expected: two from
    // Twice and one each from Inside and Touching.
    world.OverlapSphere(Vector3(0.0f), 1.0f, 1u << kTrack, colliders, QueryTriggers::Ignore);
    std::vector<Collider*> expected = twice->GetComponents<Collider>();
    expected.push_back(GameObject::Find("Inside")->GetComponent<Collider>());
    expected.push_back(GameObject::Find("Touching")->GetComponent<Collider>());
    EXPECT_THAT(colliders, UnorderedElementsAreArray(expected));
    colliders.clear();
    world.OverlapSphere(Vector3(0.0f), 1.0f, ~0u, colliders, QueryTriggers::Ignore);
    // The mask of the query before this one already left out the coin's layer. With all layers let
    // in, only the trigger setting can exclude it.
    EXPECT_EQ(std::count(colliders.begin(), colliders.end(), coinShape), 0);
}

TEST_F(QueriesTest, EachChildOfABodyAnswersWithItsOwnLayer) {
    GameObject* root = Make("Body");
    // Without gravity the step leaves the body in place, so the distances below stay exact.
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    Box("Low", Vector3(0.0f, 0.0f, 5.0f), Vector3(1.0f), root)->layer = 20;
    Box("High", Vector3(0.0f, 0.0f, 10.0f), Vector3(1.0f), root)->layer = 21;
    Steps(1);

    RaycastHit hit;
    // The ray passes through Low, which is nearer but on layer 20, and stops at High's face at 10
    // - 0.5 = 9.5.
    ASSERT_TRUE(world.Raycast(Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f), kUnbounded, 1u << 21, hit));
    EXPECT_EQ(hit.object->name, "High");  // the object carrying the collider, not the body's
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(world.Raycast(Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f), kUnbounded, 1u << 20, hit));
    EXPECT_EQ(hit.object->name, "Low");

    std::vector<GameObject*> objects;
    // The sphere spans z from 9.4 to 10.6 and so touches only High. Filtering by body instead of
    // by child would wrongly return something for layer 20.
    world.OverlapSphere(Vector3(0.0f, 0.0f, 10.0f), 0.6f, 1u << 20, objects);
    EXPECT_THAT(objects, IsEmpty());
    world.OverlapSphere(Vector3(0.0f, 0.0f, 10.0f), 0.6f, 1u << 21, objects);
    EXPECT_THAT(Names(objects), UnorderedElementsAre("High"));
}

TEST_F(QueriesTest, QueriesSeeStaticCollidersWhereTheLastStepFoundThem) {
    GameObject* piece = Box("Piece", Vector3(0.0f, 0.0f, 10.0f));
    // A miss gives -1, which no real distance can be, so a negative result below means that
    // nothing was hit.
    const auto distanceAhead = [this] {
        RaycastHit hit;
        return world.Raycast(Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f), kUnbounded, ~0u, hit) ? hit.distance : -1.0f;
    };
    // The box is already found although this test has not run a step yet.
    EXPECT_NEAR(distanceAhead(), 9.5f, 1e-3f);
    piece->transform().localPosition.z = 4.0f;
    // Writing the transform alone does not move the collider. The next step picks the change up,
    // and the face is then at 4 - 0.5 = 3.5.
    EXPECT_NEAR(distanceAhead(), 9.5f, 1e-3f);
    Steps(1);
    EXPECT_NEAR(distanceAhead(), 3.5f, 1e-3f);
    piece->SetActive(false);  // leaves at once
    EXPECT_LT(distanceAhead(), 0.0f);
}

TEST_F(QueriesTest, TheWorldAnswersQueriesOnlyWhileItLives) {
    EXPECT_EQ(engine::PhysicsQueries::Current(), &world);
    {
        engine::Engine other;
        {
            // The newest world becomes the current one, while the lookup by engine keeps the two
            // apart. When the inner world is destroyed the outer one is current again, and its
            // engine, still alive here, has no world.
            engine::PhysicsWorld inner(other);
            EXPECT_EQ(engine::PhysicsQueries::Current(), &inner);
            EXPECT_EQ(engine::PhysicsWorld::Of(other), &inner);
            EXPECT_EQ(engine::PhysicsWorld::Of(engine), &world);
        }
        EXPECT_EQ(engine::PhysicsQueries::Current(), &world);
        EXPECT_EQ(engine::PhysicsWorld::Of(other), nullptr);
    }
}

}  // namespace
