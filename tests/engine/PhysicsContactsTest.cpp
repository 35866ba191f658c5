// Contacts and triggers: when they begin and end, what they report, and who hears of them.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/PhysicsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Behaviour;
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Collision;
using engine::ContactPoint;
using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

struct Heard {
    std::string other;         // the other collider's object
    std::string thisCollider;  // the object of the receiving side's collider
    bool otherHasBody = false;
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

void PrintTo(const Heard& h, std::ostream* os) { *os << "contact with " << h.other; }

// Keeps what it is told.
class ContactLog : public Behaviour<ContactLog> {
public:
    void OnCollisionEnter(const Collision& c) override { enters.push_back(Keep(c)); }
    void OnCollisionExit(const Collision& c) override { exits.push_back(Keep(c)); }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().name); }

    std::vector<Heard> enters;
    std::vector<Heard> exits;
    std::vector<std::string> triggers;

private:
    static Heard Keep(const Collision& c) {
        EXPECT_EQ(c.collider->gameObject().name, c.gameObject->name);
        return Heard{c.gameObject->name, c.thisCollider->gameObject().name, c.rigidbody != nullptr,
                     c.relativeVelocity, std::vector<ContactPoint>(c.contacts.begin(), c.contacts.end())};
    }
};

// Does something drastic when it hears of a contact.
class Reaction : public Behaviour<Reaction> {
public:
    void OnCollisionEnter(const Collision& c) override { act(*this, *c.collider); }
    void OnTriggerEnter(Collider& other) override { act(*this, other); }
    std::function<void(Reaction&, Collider& other)> act = [](Reaction&, Collider&) {};
};

using ContactsTest = zvtest::PhysicsTest;

TEST_F(ContactsTest, AFallingBoxLandsOnTheFloorAndLeavesIt) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* box = Box("Box", Vector3(0.0f, 2.0f, 0.0f));
    auto* body = box->AddComponent<Rigidbody>();
    auto* log = box->AddComponent<ContactLog>();

    Seconds(1.5f);  // lands after about half a second, then rests without further news
    ASSERT_EQ(log->enters.size(), 1u);
    const Heard& landing = log->enters[0];
    EXPECT_EQ(landing.other, "Floor");
    EXPECT_FALSE(landing.otherHasBody);
    EXPECT_GT(landing.relativeVelocity.y, 4.0f);  // it met the floor at about 5.4 m/s
    ASSERT_FALSE(landing.contacts.empty());
    for (const ContactPoint& p : landing.contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_LE(std::abs(p.point.x), 0.55f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
        EXPECT_EQ(p.otherCollider, floor->GetComponent<BoxCollider>());
    }
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    EXPECT_TRUE(log->exits.empty());

    ASSERT_EQ(floorLog->enters.size(), 1u);  // the floor's side, with the normal towards the floor
    EXPECT_EQ(floorLog->enters[0].other, "Box");
    EXPECT_TRUE(floorLog->enters[0].otherHasBody);
    EXPECT_NEAR(floorLog->enters[0].contacts.at(0).normal.y, -1.0f, 1e-3f);
    EXPECT_LT(floorLog->enters[0].relativeVelocity.y, -4.0f);

    body->SetVelocity(Vector3(0.0f, 6.0f, 0.0f));
    Steps(10);
    ASSERT_EQ(log->exits.size(), 1u);
    EXPECT_EQ(log->exits[0].other, "Floor");
    EXPECT_TRUE(log->exits[0].contacts.empty());
    EXPECT_EQ(floorLog->exits.size(), 1u);

    Seconds(2.0f);  // and down again
    EXPECT_EQ(log->enters.size(), 2u);
    EXPECT_EQ(log->exits.size(), 1u);
}

TEST_F(ContactsTest, RestingShapesStayInTouchWhileTheTrackSlidesUnderThem) {
    GameObject* track = Box("Track", Vector3(0.0f, -0.5f, 0.0f), Vector3(40.0f, 1.0f, 400.0f));
    struct Case {
        const char* name;
        std::function<void(GameObject&)> shape;
    };
    const Case cases[] = {
        {"Box", [](GameObject& o) { o.AddComponent<BoxCollider>(); }},
        {"Sphere", [](GameObject& o) { o.AddComponent<engine::SphereCollider>(); }},
        {"Standing capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }},
        {"Lying capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->direction = CapsuleCollider::Z; }},
    };
    std::vector<ContactLog*> logs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        GameObject* o = Make(cases[i].name);
        o->transform().localPosition = Vector3(3.0f * static_cast<float>(i), 1.5f, 0.0f);
        cases[i].shape(*o);
        o->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
        logs.push_back(o->AddComponent<ContactLog>());
    }
    for (int i = 0; i < 200; ++i) {
        track->transform().localPosition.z -= 0.2f;  // 10 m/s
        Steps(1);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(logs[i]->enters.size(), 1u) << cases[i].name;
        EXPECT_THAT(logs[i]->exits, IsEmpty()) << cases[i].name;
        // A static collider has no velocity of its own: sliding under a body does not drag it.
        EXPECT_NEAR(logs[i]->transform().position().z, 0.0f, 0.05f) << cases[i].name;
    }
}

TEST_F(ContactsTest, AKinematicBoxMovedThroughATriggerEntersItOnce) {
    GameObject* gate = Box("Gate", Vector3(5.0f, 0.0f, 0.0f), Vector3(1.0f, 3.0f, 3.0f));
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    auto* gateLog = gate->AddComponent<ContactLog>();
    Box("Post", Vector3(5.0f, 0.0f, 0.0f), Vector3(0.5f));  // static in a static trigger: never reported
    GameObject* mover = Box("Mover", Vector3(0.0f));
    mover->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* moverLog = mover->AddComponent<ContactLog>();

    for (int i = 0; i < 100; ++i) {
        mover->transform().localPosition.x += 0.1f;
        Steps(1);
    }
    EXPECT_THAT(moverLog->triggers, ElementsAre("Gate"));
    EXPECT_THAT(gateLog->triggers, ElementsAre("Mover"));
    // A kinematic body meeting a static collider is no collision either, and nothing held it back.
    EXPECT_THAT(moverLog->enters, IsEmpty());
    EXPECT_NEAR(mover->transform().position().x, 10.0f, 1e-3f);
}

// A body on the root and a capsule on a child, as the runner is built; rolling halves the child.
struct Runner {
    GameObject* root;
    GameObject* collider;
    ContactLog* rootLog;
    ContactLog* colliderLog;
};

TEST_F(ContactsTest, AChildColliderIsPartOfTheBodyAndFollowsItsScale) {
    auto makeRunner = [this](const std::string& name, float x) {
        GameObject* root = Make(name);
        root->transform().localPosition = Vector3(x, 0.0f, 0.0f);
        auto* body = root->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        GameObject* child = Make(name + "Collider", root);
        child->transform().localPosition = Vector3(0.0f, 1.0f, 0.0f);
        auto* capsule = child->AddComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 2.0f;  // from the ground to 2 m
        Box(name + "Bar", Vector3(x, 1.5f, 6.0f), Vector3(2.0f, 0.5f, 0.5f));  // from 1.25 to 1.75 m
        return Runner{root, child, root->AddComponent<ContactLog>(), child->AddComponent<ContactLog>()};
    };
    Runner standing = makeRunner("Standing", 0.0f);
    Runner rolling = makeRunner("Rolling", 10.0f);
    Steps(2);
    rolling.collider->transform().localScale.y = 0.5f;  // now up to 1 m
    rolling.collider->transform().localPosition.y = 0.5f;

    GameObject* bars[] = {GameObject::Find("StandingBar"), GameObject::Find("RollingBar")};
    for (int i = 0; i < 120; ++i) {
        for (GameObject* bar : bars) bar->transform().localPosition.z -= 0.1f;
        Steps(1);
    }
    ASSERT_FALSE(standing.rootLog->enters.empty());
    EXPECT_EQ(standing.rootLog->enters[0].other, "StandingBar");
    EXPECT_EQ(standing.rootLog->enters[0].thisCollider, "StandingCollider");
    ASSERT_FALSE(standing.colliderLog->enters.empty());  // the collider's own object hears too
    EXPECT_EQ(standing.colliderLog->enters[0].other, "StandingBar");
    EXPECT_LT(standing.root->transform().position().z, -0.5f);  // the bar pushed the body

    EXPECT_THAT(rolling.rootLog->enters, IsEmpty());
    EXPECT_THAT(rolling.colliderLog->enters, IsEmpty());
    EXPECT_NEAR(rolling.root->transform().position().z, 0.0f, 1e-4f);
}

TEST_F(ContactsTest, ATrackPieceMovedEveryStepHitsASleepingBody) {
    Floor();
    GameObject* box = Box("Box", Vector3(0.0f, 0.5f, 0.0f));
    auto* body = box->AddComponent<Rigidbody>();
    auto* log = box->AddComponent<ContactLog>();
    Seconds(3.0f);
    ASSERT_TRUE(body->IsSleeping());
    ASSERT_EQ(log->enters.size(), 1u);  // the floor
    log->enters.clear();

    GameObject* segment = Make("Segment");  // the collider moves with its parent, as the track does
    segment->transform().localPosition = Vector3(0.0f, 0.0f, 8.0f);
    Box("Wall", Vector3(0.0f, 1.0f, 0.0f), Vector3(4.0f, 2.0f, 0.5f), segment);
    for (int i = 0; i < 100; ++i) {
        segment->transform().localPosition.z -= 0.1f;
        Steps(1);
    }
    ASSERT_EQ(log->enters.size(), 1u);
    EXPECT_EQ(log->enters[0].other, "Wall");
    EXPECT_NEAR(log->enters[0].contacts.at(0).normal.z, -1.0f, 1e-2f);
    EXPECT_LT(box->transform().position().z, -1.5f);  // and pushed it along
}

TEST_F(ContactsTest, TheLayerMatrixDecidesWhichCollidersMeet) {
    constexpr int kGround = 20, kGhost = 21, kSolid = 22;
    world.IgnoreLayerCollision(kGround, kGhost);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(kGhost, kGround));
    Floor()->layer = kGround;

    struct Case {
        const char* name;
        int rootLayer;
        std::vector<int> childLayers;  // stacked upwards from the body's origin
        float restingHeight;           // of the body's origin; below 0 when it falls through
    };
    const Case cases[] = {
        {"Solid", kSolid, {kSolid}, 0.5f},
        {"Ghost", kGhost, {kGhost}, -1.0f},
        {"GhostChild", kSolid, {kGhost}, -1.0f},  // each collider counts by its own object's layer
        {"SolidChild", kGhost, {kSolid}, 0.5f},
        {"GhostFeet", kSolid, {kGhost, kSolid}, -0.5f},  // the upper box rests on the floor, the lower one sinks
    };
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        GameObject* root = Make(cases[i].name);
        root->layer = cases[i].rootLayer;
        root->transform().localPosition = Vector3(4.0f * static_cast<float>(i) - 8.0f, 3.0f, 0.0f);
        root->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
        for (std::size_t j = 0; j < cases[i].childLayers.size(); ++j) {
            Box("Piece", Vector3(0.0f, static_cast<float>(j), 0.0f), Vector3(1.0f), root)->layer = cases[i].childLayers[j];
        }
        roots.push_back(root);
    }
    Seconds(1.5f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const float y = roots[i]->transform().position().y;
        if (cases[i].restingHeight > -1.0f) {
            EXPECT_NEAR(y, cases[i].restingHeight, 0.05f) << cases[i].name;
        } else {
            EXPECT_LT(y, -1.0f) << cases[i].name;
        }
    }

    // A layer changed while resting takes effect at the next step.
    roots[0]->transform().GetChild(0)->gameObject().layer = kGhost;
    Seconds(1.0f);
    EXPECT_LT(roots[0]->transform().position().y, -1.0f);
}

TEST_F(ContactsTest, AnObjectDestroyingItselfInItsCallbackLeavesQuietly) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* box = Box("Box", Vector3(0.0f, 0.6f, 0.0f));
    box->AddComponent<Rigidbody>();
    box->AddComponent<Reaction>()->act = [](Reaction& self, Collider&) { engine::Destroy(&self.gameObject()); };
    Ref<GameObject> boxRef(box);

    Frames(3, 0.1f);  // five steps a frame: the box is destroyed at the end of the first
    EXPECT_FALSE(boxRef);
    EXPECT_EQ(world.colliderCount(), 1u);
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(floorLog->enters.size(), 1u);
    EXPECT_THAT(floorLog->exits, IsEmpty());  // a collider that leaves ends its contacts silently
}

TEST_F(ContactsTest, APickUpThatHidesItselfIsStillHeardByTheRunner) {
    auto coin = [this](const char* name, float x) {
        GameObject* c = Box(name, Vector3(x, 0.0f, 0.0f), Vector3(0.5f));
        c->GetComponent<BoxCollider>()->isTrigger = true;
        c->AddComponent<Reaction>()->act = [](Reaction& self, Collider&) { self.gameObject().SetActive(false); };
        return c;
    };
    coin("Coin1", 2.0f);  // registered before the runner, the other after: both orders of telling
    GameObject* runner = Box("Runner", Vector3(0.0f));
    runner->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* log = runner->AddComponent<ContactLog>();
    coin("Coin2", 4.0f);

    for (int i = 0; i < 60; ++i) {
        runner->transform().localPosition.x += 0.1f;
        Steps(1);
    }
    EXPECT_THAT(log->triggers, ElementsAre("Coin1", "Coin2"));
    EXPECT_EQ(world.colliderCount(), 1u);
}

// A pooled pick-up is switched off when taken and comes back further on: each time it is a
// new collider to the runner, and while it is off neither contacts nor rays reach it.
TEST_F(ContactsTest, APooledPickUpThatComesBackIsMetAgainAndIsNotThereMeanwhile) {
    GameObject* coin = Box("Coin", Vector3(2.0f, 0.0f, 0.0f), Vector3(0.5f));
    coin->GetComponent<BoxCollider>()->isTrigger = true;
    coin->AddComponent<Reaction>()->act = [](Reaction& self, Collider&) { self.gameObject().SetActive(false); };
    GameObject* wall = Box("Wall", Vector3(0.0f, 0.0f, 6.0f));
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* runner = Box("Runner", Vector3(0.0f));
    runner->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* log = runner->AddComponent<ContactLog>();

    engine::RaycastHit hit;
    Collider* found = nullptr;
    auto rayDownAt = [&](const Vector3& at) {
        return world.Raycast(at + Vector3(0.0f, 3.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 5.0f, ~0u, hit,
                             engine::QueryTriggers::Collide, &found);
    };
    for (int lap = 0; lap < 3; ++lap) {
        for (int i = 0; i < 30; ++i) {
            runner->transform().localPosition.x += 0.1f;
            Steps(1);
        }
        EXPECT_FALSE(coin->activeSelf()) << "lap " << lap;
        EXPECT_FALSE(rayDownAt(coin->transform().position())) << "lap " << lap;
        // The wall is switched off and on again with it, touching nothing.
        wall->SetActive(false);
        coin->transform().localPosition.x += 3.0f;
        coin->SetActive(true);
        wall->SetActive(true);
        Steps(1);
        EXPECT_TRUE(rayDownAt(coin->transform().position())) << "lap " << lap;
        EXPECT_EQ(found, coin->GetComponent<BoxCollider>());
    }
    EXPECT_THAT(log->triggers, ElementsAre("Coin", "Coin", "Coin"));
    EXPECT_THAT(log->enters, IsEmpty());
    EXPECT_THAT(wallLog->enters, IsEmpty());
    EXPECT_EQ(world.colliderCount(), 3u);
}

// The runner's collider switched off by the first of two pick-ups met in one step: the second
// is not heard, and once the collider is back both are new to it.
TEST_F(ContactsTest, AColliderSwitchedOffInACallbackHearsNothingMoreThatStep) {
    for (float z : {-0.4f, 0.4f}) Box("Coin", Vector3(1.5f, 0.0f, z), Vector3(0.5f))->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* runner = Box("Runner", Vector3(0.0f));
    runner->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* log = runner->AddComponent<ContactLog>();
    runner->AddComponent<Reaction>()->act = [](Reaction& self, Collider&) {
        self.GetComponent<BoxCollider>()->SetEnabled(false);
    };
    for (int i = 0; i < 10; ++i) {
        runner->transform().localPosition.x += 0.1f;
        Steps(1);
    }
    EXPECT_EQ(log->triggers.size(), 1u);
    EXPECT_FALSE(runner->GetComponent<BoxCollider>()->enabled());

    runner->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log->triggers.size(), 2u);
}

TEST_F(ContactsTest, DestroyingOtherObjectsAtOnceInACallbackIsSafe) {
    GameObject* floor = Floor();
    floor->AddComponent<Reaction>()->act = [this](Reaction&, Collider&) {
        while (GameObject* box = GameObject::Find("Box")) engine.DestroyImmediate(box);
    };
    for (float x : {-2.0f, 0.0f, 2.0f}) {  // all land in the same step
        Box("Box", Vector3(x, 1.0f, 0.0f))->AddComponent<Rigidbody>();
    }
    Seconds(1.0f);
    EXPECT_EQ(GameObject::Find("Box"), nullptr);
    EXPECT_EQ(world.colliderCount(), 1u);
    EXPECT_EQ(world.bodyCount(), 0u);
}

}  // namespace
