/*
 * Runs small scenes through a real engine and checks when hooks fire and when objects appear,
 * move, get copied and vanish. Probe components write each hook to the fixture's journal, and
 * tests step frames with engine.Tick, then compare the entries. journal.Take empties the journal
 * as it returns it, so each check sees only what happened since the previous one, and setup
 * entries must be taken first. Activation, reparenting and DestroyImmediate act during the call,
 * while Destroy and scene loads wait for a later point in a tick.
 */
#include "engine/core/Engine.h"
#include "tests/engine/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using zvtest::Journal;

// Writes "label.Hook" for every hook the engine calls on it.
class Probe : public Behaviour<Probe> {
public:
    // The journal is borrowed and must outlive the probe. A copy made by Instantiate carries the
    // same pointer and label, so its entries look just like the original's.
    Probe(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (noteFixedUpdate) Note("FixedUpdate");
    }
    void Update() override {
        Note("Update");
        // Destroys the whole object, not just this component. The request is queued, so the probe
        // stays valid for the rest of Update and still gets its LateUpdate.
        if (destroySelfInUpdate) engine::Destroy(&gameObject());
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    bool destroySelfInUpdate = false;
    bool noteFixedUpdate = false;  // fixed steps come and go with the accumulator

private:
    void Note(const char* hook) { journal_->Add(label_ + "." + hook); }

    Journal* journal_;
    std::string label_;
};

// Poses that pass through rotations pick up rounding error, so each axis gets a small tolerance
// and a failure shows which axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// ---------------------------------------------------------------- lifecycle

using LifecycleTest = zvtest::EngineTest;

TEST_F(LifecycleTest, HooksFollowTheObjectThroughItsLife) {
    GameObject* hero = Make("Hero");
    // On an active object, AddComponent runs Awake and OnEnable before it returns, so the flag is
    // set after both. That is early enough, because Start and the updates wait for a tick.
    hero->AddComponent<Probe>(journal, "p")->noteFixedUpdate = true;
    EXPECT_THAT(journal.Take(), ElementsAre("p.Awake", "p.OnEnable"));

    engine.Tick(0.02f);  // exactly one fixed step
    EXPECT_THAT(journal.Take(), ElementsAre("p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"));

    engine.Tick(0.01f);  // no fixed step due, and Start never again
    EXPECT_THAT(journal.Take(), ElementsAre("p.Update", "p.LateUpdate"));

    hero->SetActive(false);
    EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable"));
    engine.Tick(0.02f);  // a fixed step passes while inactive
    EXPECT_THAT(journal.Take(), IsEmpty());

    hero->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("p.OnEnable"));
    // The 0.01 left from the second tick plus the inactive 0.02 made one fixed step and left 0.01.
    // This tick and the last one bring that to 0.014 and 0.018, both short of 0.02, so neither
    // list has a FixedUpdate.
    engine.Tick(0.004f);
    EXPECT_THAT(journal.Take(), ElementsAre("p.Update", "p.LateUpdate"));

    // Destroy writes nothing by itself. The object lives through one more full frame, and
    // OnDisable comes before OnDestroy at its end.
    engine::Destroy(hero);
    EXPECT_THAT(journal.Take(), IsEmpty());
    engine.Tick(0.004f);
    EXPECT_THAT(journal.Take(), ElementsAre("p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyFromUpdateStillFinishesThatFrame) {
    Probe* probe = Make("Doomed")->AddComponent<Probe>(journal, "p");
    // The second object shows that a destroy request made in the middle of the update pass neither
    // skips nor repeats the objects after it.
    Make("Bystander")->AddComponent<Probe>(journal, "b");
    engine.Tick(0.01f);
    // Throws away the entries from waking, starting and the first frame, so the next list covers
    // just the frame with the destroy.
    journal.Take();

    probe->destroySelfInUpdate = true;
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("p.Update", "b.Update", "p.LateUpdate", "b.LateUpdate", "p.OnDisable",
                                            "p.OnDestroy"));
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("b.Update", "b.LateUpdate"));
}

// Adds a probed object from inside its first Update.
class Spawner : public Behaviour<Spawner> {
public:
    explicit Spawner(Journal& journal) : journal_(&journal) {}
    void Update() override {
        // Update runs every frame; without this guard the second tick would spawn again and put
        // another Awake in the journal.
        if (spawned) return;
        spawned = true;
        // The object is created while the engine is still inside its update pass, so the engine
        // has to cope with new components arriving during that walk.
        engine().CreateGameObject("Spawned")->AddComponent<Probe>(*journal_, "s");
    }
    bool spawned = false;

private:
    Journal* journal_;
};

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    // The spawner starts and updates in the same first tick, so the spawned probe wakes in that
    // tick but has to wait for the next one to start.
    Make("Spawner")->AddComponent<Spawner>(journal);
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("s.Awake", "s.OnEnable"));  // no LateUpdate before its Start
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("s.Start", "s.Update", "s.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnlyWhenActivated) {
    GameObject* shelf = Make("Shelf");
    shelf->SetActive(false);
    // With the object inactive, even Awake is held back, and the tick that follows does not
    // trigger it.
    shelf->AddComponent<Probe>(journal, "p");
    engine.Tick(0.02f);
    EXPECT_THAT(journal.Take(), IsEmpty());

    shelf->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("p.Awake", "p.OnEnable"));
    // Switching off and on before any active tick leaves Start still owed. It then runs once, in
    // the first tick that finds the probe enabled.
    shelf->SetActive(false);
    shelf->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "p.OnEnable"));  // Awake once only
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("p.Start", "p.Update", "p.LateUpdate"));
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
    GameObject* shelf = Make("Shelf");
    shelf->SetActive(false);
    // A Ref is used because the component is gone after the tick: the Ref can be asked whether its
    // target still exists, which a raw pointer cannot.
    Ref<Probe> probe = shelf->AddComponent<Probe>(journal, "p");
    engine::Destroy(shelf);
    engine.Tick(0.01f);
    // OnDestroy is paired with Awake, so a component that never woke goes without any hook.
    EXPECT_THAT(journal.Take(), IsEmpty());
    EXPECT_FALSE(probe);
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
    Probe* probe = Make("Hero")->AddComponent<Probe>(journal, "p");
    // Disabling acts at once and also holds back Start. Awake has already run, so enabling the
    // probe later brings OnEnable but no second Awake.
    probe->SetEnabled(false);
    EXPECT_FALSE(probe->isActiveAndEnabled());
    EXPECT_THAT(journal.Take(), ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable"));
    engine.Tick(0.02f);
    EXPECT_THAT(journal.Take(), IsEmpty());

    probe->SetEnabled(true);
    EXPECT_THAT(journal.Take(), ElementsAre("p.OnEnable"));
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("p.Start", "p.Update", "p.LateUpdate"));
}

// ---------------------------------------------------------------- activation and hierarchy

class HierarchyTest : public zvtest::EngineTest {
protected:
    // The parent is created and given its probe first, matching the parent-before-child order the
    // update checks expect. The tick gets Start out of the way, so later lists hold only what each
    // test causes.
    void SetUp() override {
        parent = Make("Parent");
        child = Make("Child", parent);
        parent->AddComponent<Probe>(journal, "parent");
        child->AddComponent<Probe>(journal, "child");
        engine.Tick(0.01f);
        journal.Take();
    }

    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

TEST_F(HierarchyTest, DeactivatingParentDisablesAndStopsChild) {
    parent->SetActive(false);
    // The order of parent and child hooks is left open when activation changes, unlike the update
    // order below, which is compared strictly.
    EXPECT_THAT(journal.Take(), UnorderedElementsAre("parent.OnDisable", "child.OnDisable"));
    // activeSelf is the object's own switch and is not touched by the parent. activeInHierarchy
    // also needs every ancestor to be active, and it decides whether hooks run.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(child->GetComponent<Probe>()->isActiveAndEnabled());

    engine.Tick(0.02f);
    EXPECT_THAT(journal.Take(), IsEmpty());

    parent->SetActive(true);
    EXPECT_THAT(journal.Take(), UnorderedElementsAre("parent.OnEnable", "child.OnEnable"));
    EXPECT_TRUE(child->activeInHierarchy());
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate"));
}

TEST_F(HierarchyTest, ChildInactiveItselfStaysInactiveWhenParentReturns) {
    // The child is already off when the parent switches, so the parent's two changes add no
    // entries for it: three in all, not five.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("child.OnDisable", "parent.OnDisable", "parent.OnEnable"));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(child->activeSelf());
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("parent.Update", "parent.LateUpdate"));
}

TEST_F(HierarchyTest, ReparentingFollowsTheNewParentsActivation) {
    GameObject* closet = Make("Closet");
    closet->SetActive(false);
    // Moving under an inactive parent disables the child during the call, with no tick needed. Its
    // own switch stays on, which is why detaching it below enables it again.
    child->transform().SetParent(&closet->transform());
    EXPECT_THAT(journal.Take(), ElementsAre("child.OnDisable"));
    EXPECT_FALSE(child->activeInHierarchy());

    child->transform().SetParent(nullptr);
    EXPECT_THAT(journal.Take(), ElementsAre("child.OnEnable"));
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(parent->transform().childCount(), 0);
    // A detached object joins the root list at the end, after Parent and Closet.
    EXPECT_EQ(engine.roots().back(), child);
}

TEST_F(HierarchyTest, SetParentRefusesToMakeACycle) {
    // The child already hangs below the parent, so accepting this would close a loop and a walk up
    // the ancestors would never end. The call is ignored and both links stay as they were.
    parent->transform().SetParent(&child->transform());
    EXPECT_EQ(parent->transform().parent(), nullptr);
    EXPECT_EQ(child->transform().parent(), &parent->transform());
}

// Each row fixes one mode of SetParent: keep the world pose and recompute the local one, or keep
// the local pose and let the world one change.
struct ReparentCase {
    bool worldPositionStays;
    Vector3 expectedWorld;
    Vector3 expectedLocal;
};

// EngineTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would inherit Test a second time.
class SetParentTest : public zvtest::EngineTest, public testing::WithParamInterface<ReparentCase> {};

TEST_P(SetParentTest, KeepsWorldOrLocalPose) {
    const ReparentCase& c = GetParam();
    GameObject* carrier = Make("Carrier");
    carrier->transform().localPosition = Vector3(10, 0, 0);
    carrier->transform().localRotation = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    carrier->transform().localScale = Vector3(2.0f);
    GameObject* box = Make("Box");
    box->transform().localPosition = Vector3(1, 2, 3);

    // Solving (10 + 2z, 2y, -2x) = (1, 2, 3) gives the local point (-1.5, 1, -4.5) when the world
    // pose stays. Otherwise local (1, 2, 3) goes in directly and comes out at (16, 4, -2).
    box->transform().SetParent(&carrier->transform(), c.worldPositionStays);

    ExpectNear(box->transform().position(), c.expectedWorld);
    ExpectNear(box->transform().localPosition, c.expectedLocal);
    if (c.worldPositionStays) {
        // To keep a world scale of 1 under a carrier scaled by 2, the box's local scale has to
        // become 0.5, and its rotation has to cancel the carrier's yaw.
        ExpectNear(box->transform().lossyScale(), Vector3(1.0f));
        ExpectNear(box->transform().forward(), Vector3(0, 0, 1));
    } else {
        // With the local pose kept, the box takes on the carrier's scale of 2 and its 90 degree
        // yaw, which turns forward from +z to +x.
        ExpectNear(box->transform().lossyScale(), Vector3(2.0f));
        ExpectNear(box->transform().forward(), Vector3(1, 0, 0));
    }
}

// Under the carrier a local point p sits at (10,0,0) + R_y(90°)(2p) = (10 + 2z, 2y, -2x).
INSTANTIATE_TEST_SUITE_P(Poses, SetParentTest,
                         testing::Values(ReparentCase{true, Vector3(1, 2, 3), Vector3(-1.5f, 1.0f, -4.5f)},
                                         ReparentCase{false, Vector3(16, 4, -2), Vector3(1, 2, 3)}));

TEST_F(HierarchyTest, FindWalksChildPaths) {
    GameObject* hand = Make("Hand", child);
    GameObject* finger = Make("Finger", hand);
    finger->SetActive(false);
    engine::Transform& root = parent->transform();

    // Paths start at the children of this transform and go down one level per slash. A missing
    // part at any level gives null rather than the deepest match.
    EXPECT_EQ(root.Find("Child"), &child->transform());
    EXPECT_EQ(root.Find("Child/Hand"), &hand->transform());
    EXPECT_EQ(root.Find("Child/Hand/Finger"), &finger->transform());  // inactive children too
    EXPECT_EQ(root.Find("Hand"), nullptr);                            // not a direct child
    EXPECT_EQ(root.Find("Child/Foot"), nullptr);
    EXPECT_EQ(root.Find("Child/Hand/Finger/Nail"), nullptr);

    // The static search takes a bare name at any depth, unlike the path search above, but skips
    // inactive objects.
    EXPECT_EQ(GameObject::Find("Hand"), hand);
    EXPECT_EQ(GameObject::Find("Finger"), nullptr);  // only active objects
    // Hand's own switch is still on; an inactive ancestor is enough to hide it from the search.
    parent->SetActive(false);
    EXPECT_EQ(GameObject::Find("Hand"), nullptr);
}

// An empty type of its own keeps Probe unused in the test below, so the final lookup for Probe has
// to return null.
class Marker : public Behaviour<Marker> {};

TEST_F(LifecycleTest, FindObjectOfTypeGoesByCreationOrderOfActiveObjects) {
    GameObject* first = Make("First");
    GameObject* second = Make("Second");
    GameObject* third = Make("Third");
    GameObject* fourth = Make("Fourth");
    for (GameObject* o : {first, second, third, fourth}) o->AddComponent<Marker>();
    EXPECT_EQ(&engine.FindObjectOfType<Marker>()->gameObject(), first);

    engine::Destroy(first);
    // Destroy only queues the removal, so a tick is needed before the lookup moves on.
    // Deactivating and DestroyImmediate below change the answer without one.
    engine.Tick(0.01f);
    EXPECT_EQ(&engine.FindObjectOfType<Marker>()->gameObject(), second);

    second->SetActive(false);
    EXPECT_EQ(&engine.FindObjectOfType<Marker>()->gameObject(), third);
    engine.DestroyImmediate(third);
    EXPECT_EQ(&engine.FindObjectOfType<Marker>()->gameObject(), fourth);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
}

// ---------------------------------------------------------------- instantiate

// Holds references of every kind that a copy has to carry over.
class Linker : public Behaviour<Linker> {
public:
    Ref<GameObject> self;
    Ref<GameObject> child;
    Ref<Probe> childProbe;
    Ref<Linker> me;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> many;
    bool childWasMineAtAwake = false;

    // Records whether references already point into the copy when its Awake runs. If they were
    // redirected later, child would still be the original's and this would be false. The fixture's
    // own linker wakes before child is set and stores false, so a true value in a copy cannot have
    // been copied.
    void Awake() override { childWasMineAtAwake = child && child->transform().IsChildOf(transform()); }
};

class InstantiateTest : public zvtest::EngineTest {
protected:
    void SetUp() override {
        outside = Make("Outside");
        root = Make("Root");
        child = Make("Child", root);
        probe = child->AddComponent<Probe>(journal, "probe");
        linker = root->AddComponent<Linker>();
        linker->self = root;
        linker->child = child;
        linker->childProbe = probe;
        linker->me = linker;
        linker->outside = outside;
        // One list mixes targets inside and outside the tree, so each element has to be redirected
        // on its own merits and keep its position.
        linker->many = {child, outside, root};
        // No tick has run yet, so the original probe still has its Start ahead of it.
        journal.Take();
    }

    GameObject* outside = nullptr;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    Probe* probe = nullptr;
    Linker* linker = nullptr;
};

TEST_F(InstantiateTest, ReferencesIntoTheTreePointAtTheCopy) {
    GameObject* copy = engine.Instantiate(*root);
    ASSERT_NE(copy, root);
    engine::Transform* copiedChildTransform = copy->transform().Find("Child");
    ASSERT_NE(copiedChildTransform, nullptr);
    GameObject* copiedChild = &copiedChildTransform->gameObject();
    Linker* copied = copy->GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);

    EXPECT_EQ(copied->self.get(), copy);
    EXPECT_EQ(copied->child.get(), copiedChild);
    // The reference must lead to the component on the copied child, not merely to some Probe: the
    // original's has the same type and label.
    EXPECT_EQ(copied->childProbe.get(), copiedChild->GetComponent<Probe>());
    EXPECT_NE(copied->childProbe.get(), probe);
    EXPECT_EQ(copied->me.get(), copied);
    EXPECT_EQ(copied->outside.get(), outside);
    ASSERT_EQ(copied->many.size(), 3u);
    EXPECT_EQ(copied->many[0].get(), copiedChild);
    EXPECT_EQ(copied->many[1].get(), outside);
    EXPECT_EQ(copied->many[2].get(), copy);
    EXPECT_TRUE(copied->childWasMineAtAwake);

    // The original is untouched.
    EXPECT_EQ(linker->child.get(), child);
    EXPECT_EQ(linker->me.get(), linker);
    EXPECT_EQ(linker->many[0].get(), child);
}

TEST_F(InstantiateTest, CopyOfAChildKeepsReferencesToItsOriginalParent) {
    Linker* up = child->AddComponent<Linker>();
    up->self = child;
    // root is the parent of the copied object but is not copied itself, so this reference has
    // nothing to be redirected to and must stay.
    up->outside = root;  // outside the copied subtree
    GameObject* copy = engine.Instantiate(*child);
    Linker* copied = copy->GetComponent<Linker>();
    EXPECT_EQ(copied->self.get(), copy);
    EXPECT_EQ(copied->outside.get(), root);
}

TEST_F(InstantiateTest, CopyRunsItsOwnLifecycle) {
    GameObject* copy = engine.Instantiate(*root);
    // Instantiate wakes the copy before it returns. The original's own entries were taken in
    // SetUp, so these belong to the copy.
    EXPECT_THAT(journal.Take(), ElementsAre("probe.Awake", "probe.OnEnable"));
    engine.Tick(0.01f);
    // Every entry appears twice because neither probe has ticked before: original and copy go
    // through Start and the updates together.
    EXPECT_THAT(journal.Take(),
                ElementsAre("probe.Start", "probe.Start", "probe.Update", "probe.Update", "probe.LateUpdate",
                            "probe.LateUpdate"));

    root->SetActive(false);
    // The copy takes over the inactive switch, so its probe does not wake and adds nothing to the
    // journal.
    GameObject* asleep = engine.Instantiate(*root);
    EXPECT_FALSE(asleep->activeSelf());
    EXPECT_THAT(journal.Take(), ElementsAre("probe.OnDisable"));  // only the original going inactive
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_F(InstantiateTest, PlacesTheCopy) {
    root->transform().localPosition = Vector3(5, 0, 0);
    child->transform().localPosition = Vector3(0, 1, 0);

    // The quaternion lists w first, so (1, 0, 0, 0) is no rotation. The given position replaces
    // root's (5, 0, 0), and the child's offset of (0, 1, 0) puts it at (0, 1, 7).
    GameObject* placed = engine.Instantiate(*root, Vector3(0, 0, 7), Quaternion(1, 0, 0, 0));
    ExpectNear(placed->transform().position(), Vector3(0, 0, 7));
    ExpectNear(placed->transform().Find("Child")->position(), Vector3(0, 1, 7));

    GameObject* holder = Make("Holder");
    holder->transform().localPosition = Vector3(0, 10, 0);
    // With a parent given, the local (0, 1, 0) is kept and the holder's (0, 10, 0) is added, so
    // the original's world position plays no part.
    GameObject* held = engine.Instantiate(*child, holder);
    EXPECT_EQ(held->transform().parent(), &holder->transform());
    ExpectNear(held->transform().localPosition, Vector3(0, 1, 0));  // local pose kept under a parent
    ExpectNear(held->transform().position(), Vector3(0, 11, 0));

    // Without a parent, the copy keeps the world position the child had under root: (5, 0, 0) +
    // (0, 1, 0).
    GameObject* loose = engine.Instantiate(*child);
    EXPECT_EQ(loose->transform().parent(), nullptr);
    ExpectNear(loose->transform().position(), Vector3(5, 1, 0));  // world pose kept at the root
}

// ---------------------------------------------------------------- destroy

class DestroyTest : public zvtest::EngineTest {
protected:
    void SetUp() override {
        target = Make("Target");
        child = Make("Child", target);
        targetProbe = target->AddComponent<Probe>(journal, "target");
        child->AddComponent<Probe>(journal, "child");
        // Runs Start now, so the tests below see only updates and teardown.
        engine.Tick(0.01f);
        journal.Take();
    }

    GameObject* target = nullptr;
    GameObject* child = nullptr;
    Probe* targetProbe = nullptr;
};

TEST_F(DestroyTest, TakesEffectAtTheEndOfTheFrameWithChildren) {
    // The raw pointers dangle once the objects are gone, so the later checks go through references
    // taken beforehand.
    Ref<GameObject> ref = target;
    Ref<GameObject> childRef = child;
    Ref<Probe> probeRef = targetProbe;
    const std::size_t before = engine.objectCount();

    engine::Destroy(target);
    EXPECT_TRUE(ref);  // still usable for the rest of the frame
    EXPECT_EQ(engine.objectCount(), before);

    engine.Tick(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    // Two objects leave the count, the target and the child that goes with it.
    EXPECT_EQ(engine.objectCount(), before - 2);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    // The same tick also writes updates and OnDisable, so only the two OnDestroy entries are
    // required here.
    EXPECT_THAT(journal.Take(), testing::IsSupersetOf({"target.OnDestroy", "child.OnDestroy"}));
}

TEST_F(DestroyTest, StaleReferenceDoesNotReachAReusedSlot) {
    Ref<GameObject> ref = target;
    engine.DestroyImmediate(target);
    // Eight new objects give the freed slot a chance to be taken again; the old reference must
    // stay empty instead of turning into one of them.
    for (int i = 0; i < 8; ++i) Make("Newcomer");
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DelayCountsGameTime) {
    Ref<GameObject> ref = target;
    Ref<GameObject> childRef = child;
    engine::Destroy(target, 0.5f);
    // Three frames add 0.375 of the 0.5 delay. The frozen frames add nothing, and the final 0.25
    // brings it to 0.625. Both step sizes are exact in binary, so no rounding blurs the limit.
    Frames(3, 0.125f);
    EXPECT_TRUE(ref);
    engine.time().timeScale = 0.0f;
    Frames(10, 0.125f);  // frozen game time holds it
    EXPECT_TRUE(ref);
    engine.time().timeScale = 1.0f;
    engine.Tick(0.25f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
}

TEST_F(DestroyTest, ImmediateIsGoneAtOnce) {
    Ref<GameObject> ref = target;
    Ref<GameObject> childRef = child;
    // All teardown, including the hooks of both objects, finishes inside the call, and the tick at
    // the end shows that nothing is left queued to run twice.
    engine.DestroyImmediate(target);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_THAT(journal.Take(),
                UnorderedElementsAre("target.OnDisable", "child.OnDisable", "target.OnDestroy", "child.OnDestroy"));
    EXPECT_TRUE(engine.roots().empty());
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
    Ref<Probe> probeRef = targetProbe;
    // Passing a component instead of an object removes only that component. It still finishes the
    // frame with Update and LateUpdate before its OnDisable and OnDestroy.
    engine::Destroy(targetProbe);
    EXPECT_EQ(target->GetComponent<Probe>(), targetProbe);  // until the end of the frame
    engine.Tick(0.01f);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(target->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(target->activeInHierarchy());
    EXPECT_THAT(journal.Take(), ElementsAre("target.Update", "child.Update", "target.LateUpdate", "child.LateUpdate",
                                            "target.OnDisable", "target.OnDestroy"));
    engine.Tick(0.01f);
    EXPECT_THAT(journal.Take(), ElementsAre("child.Update", "child.LateUpdate"));
}

TEST_F(DestroyTest, DestroyingChildDetachesItFromParent) {
    engine::Destroy(child);
    engine.Tick(0.01f);
    // The parent's child list must drop the entry as well, or it would be left pointing at a
    // destroyed transform.
    EXPECT_EQ(target->transform().childCount(), 0);
    EXPECT_EQ(target->transform().Find("Child"), nullptr);
}

// ---------------------------------------------------------------- scenes

class SceneTest : public zvtest::EngineTest {
protected:
    void SetUp() override {
        // Registering only stores the builder; it runs once for each load that completes. It
        // captures the fixture to count those runs, so the fixture has to stay alive while the
        // engine may call it.
        engine.RegisterScene("Level", [this](engine::Engine& e) {
            ++builds;
            e.CreateGameObject("FromLevel");
        });
    }
    int builds = 0;
};

TEST_F(SceneTest, OnlyObjectsKeptAcrossLoadsSurvive) {
    GameObject* keeper = Make("Keeper");
    GameObject* keeperChild = Make("KeeperChild", keeper);
    GameObject* doomed = Make("Doomed");
    Ref<GameObject> keeperRef = keeper, keeperChildRef = keeperChild, doomedRef = doomed;
    // The kept object is a child, yet its parent survives too, because the whole tree under the
    // root is marked.
    engine.DontDestroyOnLoad(keeperChild);  // keeps the whole root

    engine.LoadScene("Level");
    EXPECT_EQ(builds, 0);  // at the end of the frame
    engine.Tick(0.01f);

    EXPECT_EQ(builds, 1);
    EXPECT_EQ(engine.activeSceneName(), "Level");
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(keeperChildRef);
    EXPECT_FALSE(doomedRef);
    ASSERT_NE(GameObject::Find("FromLevel"), nullptr);

    // Objects of the loaded scene go on the next load; the kept ones stay again.
    Ref<GameObject> fromLevel = GameObject::Find("FromLevel");
    // Loading the scene that is already active is not skipped: the builder runs again and the
    // earlier FromLevel is replaced.
    engine.LoadScene("Level");
    engine.Tick(0.01f);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(fromLevel);
    EXPECT_TRUE(keeperRef);
    // Keeper, KeeperChild and a single FromLevel; a fourth object would mean the old scene was not
    // cleared.
    EXPECT_EQ(engine.objectCount(), 3u);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndCompletes) {
    auto operation = engine.LoadSceneAsync("Level");
    ASSERT_NE(operation, nullptr);
    EXPECT_FALSE(operation->isDone);

    // The first tick gets as far as 0.9, which means ready but not yet activated. The builder's
    // scene becomes active in the second tick.
    engine.Tick(0.01f);
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    EXPECT_FALSE(operation->isDone);
    engine.Tick(0.01f);
    EXPECT_TRUE(operation->isDone);
    EXPECT_FLOAT_EQ(operation->progress, 1.0f);
    EXPECT_EQ(engine.activeSceneName(), "Level");
    EXPECT_EQ(builds, 1);
}

TEST_F(SceneTest, AsyncLoadWaitsForActivation) {
    auto operation = engine.LoadSceneAsync("Level");
    // Holding activation back parks the load at 0.9 however many frames pass; five is well beyond
    // the two a free load takes. The builder must not run until the flag is set again.
    operation->allowSceneActivation = false;
    Frames(5, 0.01f);
    EXPECT_FALSE(operation->isDone);
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    EXPECT_EQ(builds, 0);

    operation->allowSceneActivation = true;
    engine.Tick(0.01f);
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(builds, 1);
}

TEST_F(SceneTest, UnknownSceneChangesNothing) {
    // The capture has to exist before the calls so that it can catch their message.
    zvtest::LogCapture log;
    Ref<GameObject> stays = Make("Stays");
    engine.LoadScene("Nowhere");
    // An unknown name gives no operation at all, so callers need a null check before reading
    // progress. Nothing is queued either: the tick below leaves the object and the empty scene
    // name as they were.
    EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
    engine.Tick(0.01f);
    EXPECT_TRUE(stays);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(engine.activeSceneName(), "");
}

}  // namespace
