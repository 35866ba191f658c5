// Steady frames must not touch the heap: dozens of animated models run every frame, the track's
// pooled segments switch their colliders on and off every few frames (in ever new combinations),
// and effects are destroyed at the end of frames.
#include "bench/AllocationCounter.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/TempFolder.h"
#include "tests/engine/AnimationTestRig.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/PhysicsFixture.h"

#include <gtest/gtest.h>

// The counting replacements of the global allocation functions, once for this test binary.
#include "bench/AllocationCounter.cpp"

namespace {

using engine::WrapMode;

constexpr float kFrame = 1.0f / 60.0f;

// Counts the events it is sent (without allocating, unlike the journal).
class EventCounter : public engine::Behaviour<EventCounter> {
public:
    void Step(float) { ++count; }
    ZV_METHODS(EventCounter, engine::Component, ZV_METHOD(Step))
    int count = 0;
};

// Asks for clips every frame and keeps poking the animator, as game code does; now and then
// it cross-fades to the other clip.
class Driver : public engine::Behaviour<Driver> {
public:
    void Update() override {
        if (auto* animation = GetComponent<engine::Animation>()) {
            if (++frames_ % 20 == 0) running_ = !running_;
            const char* clip = running_ ? "run" : "wave";
            if (frames_ % 20 == 0) {
                animation->CrossFade(clip, 0.1f);
            } else if (!animation->IsPlaying(clip)) {
                animation->Play(clip);
            }
        }
        if (auto* animator = GetComponent<engine::Animator>()) {
            animator->SetTrigger("Go");
            animator->ResetTrigger("Missing");
            animator->IsInState("B");
        }
    }

private:
    int frames_ = 0;
    bool running_ = true;
};

using AnimationAllocationTest = zvtest::EngineTest;

TEST_F(AnimationAllocationTest, SteadyPlaybackAllocatesNothing) {
    zvbench::AllocationScope building;
    std::vector<EventCounter*> counters;
    for (int i = 0; i < 8; ++i) {
        zvtest::Model model = zvtest::MakeModel(engine, "Runner");
        auto run = zvtest::RampClip("run", 0.25f, WrapMode::Loop);  // wraps every 15 frames
        run->events.push_back({0.1f, "Step", 1.0f});
        auto* animation = model.root->AddComponent<engine::Animation>();
        animation->AddClip(run);
        animation->AddClip(zvtest::PoseClip("wave", 2.0f));
        model.root->AddComponent<Driver>();
        counters.push_back(model.root->AddComponent<EventCounter>());
    }
    for (int i = 0; i < 8; ++i) {
        // A and B hand over to each other on a trigger and at exit time, each with events.
        zvtest::Model model = zvtest::MakeModel(engine, "Dialog");
        auto controller = std::make_shared<engine::AnimatorController>();
        auto a = zvtest::RampClip("a", 0.25f, WrapMode::Once);
        a->events.push_back({0.2f, "Step", 0.0f});
        controller->AddState("A", a).AddEvent(0.0f, "Step");
        controller->AddState("B", zvtest::PoseClip("b", 1.0f, 0.25f), 1.0f, true).AddEvent(0.1f, "Step");
        controller->AddTransition("A", "B").AtExitTime(1.0f).WithDuration(0.05f);
        controller->AddTransition("B", "A").OnTrigger("Go").AtExitTime(0.5f);
        auto* animator = model.root->AddComponent<engine::Animator>();
        animator->SetController(controller);
        animator->updateMode = i % 2 == 0 ? engine::AnimatorUpdateMode::UnscaledTime : engine::AnimatorUpdateMode::Normal;
        model.root->AddComponent<Driver>();
        counters.push_back(model.root->AddComponent<EventCounter>());
    }

    ASSERT_GT(building.count(), 0u) << "allocations are not being counted";
    Frames(30, kFrame);

    zvbench::AllocationScope steady;
    Frames(240, kFrame);
    const std::uint64_t allocations = steady.count();

    EXPECT_EQ(allocations, 0u);
    for (const EventCounter* counter : counters) EXPECT_GT(counter->count, 10);
}

TEST_F(AnimationAllocationTest, FirstPlayOfEveryClipAllocatesNothingOnceStarted) {
    zvtest::Model runner = zvtest::MakeModel(engine, "Runner");
    auto* animation = runner.root->AddComponent<engine::Animation>();
    animation->AddClip(zvtest::RampClip("run", 0.25f, WrapMode::Loop));
    animation->AddClip(zvtest::PoseClip("wave", 2.0f));
    zvtest::Model dialog = zvtest::MakeModel(engine, "Dialog");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("A", zvtest::PoseClip("a", 0.1f));
    controller->AddState("B", zvtest::PoseClip("b", 1.0f, 0.25f), 1.0f, true);
    controller->AddTransition("A", "B").AtExitTime(1.0f);
    dialog.root->AddComponent<engine::Animator>()->SetController(controller);
    Frames(1, kFrame);  // started: the clips are bound to their parts

    zvbench::AllocationScope firstPlays;
    animation->Play("run");
    Frames(2, kFrame);
    animation->CrossFade("wave", 0.1f);
    Frames(30, kFrame);  // the animator reaches B on the way
    EXPECT_EQ(firstPlays.count(), 0u);
}

}  // namespace

using PooledCollidersTest = zvtest::PhysicsTest;

TEST_F(PooledCollidersTest, CollidersSwitchedOffAndOnAgainAllocateNothingOnceWarm) {
    Floor();
    // A pooled segment's content: boxes that leave the world and come back, some overlapping.
    std::vector<engine::GameObject*> pooled;
    for (int i = 0; i < 40; ++i)
        pooled.push_back(Box("Pooled", {static_cast<float>(i % 8) * 1.5f, 0.5f, static_cast<float>(i / 8) * 1.5f}));
    engine::GameObject* runner = Box("Runner", {0.0f, 3.0f, 0.0f});
    runner->AddComponent<engine::Rigidbody>();
    auto cycle = [&] {
        for (int round = 0; round < 4; ++round) {
            for (std::size_t i = 0; i < pooled.size(); ++i) pooled[i]->SetActive((i + round) % 3 != 0);
            Steps(2);
        }
    };
    cycle();  // the pools fill to the most ever in use
    cycle();
    zvbench::AllocationScope steady;
    cycle();
    EXPECT_EQ(steady.count(), 0u);
}

namespace {

// Turns every frame, as the track's pooled pieces do.
class Spinner : public engine::Behaviour<Spinner> {
public:
    void Update() override { transform().localRotation = transform().localRotation * engine::Quaternion(1, 0, 0, 0); }
};

}  // namespace

TEST_F(PooledCollidersTest, SegmentsBackInACombinationNeverSeenBeforeAllocateNothing) {
    Floor();
    engine::GameObject* crate = Box("Crate", {3.0f, 0.5f, 0.0f});  // resting on the floor: a steady contact
    crate->AddComponent<engine::Rigidbody>();
    engine::GameObject* runner = Box("Runner", {0.0f, 0.5f, 1.0f});
    runner->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    // Four segments along the track, solid pieces and pick-ups; only the first is near the runner.
    std::vector<engine::GameObject*> segments;
    for (int s = 0; s < 4; ++s) {
        engine::GameObject* segment = Make("Segment");
        segment->SetActive(false);  // built in the pool, out of sight
        segment->transform().localPosition.z = 20.0f * static_cast<float>(s);
        for (int i = 0; i < 12; ++i) {
            engine::GameObject* piece = Box("Piece", {static_cast<float>(i % 4) - 1.5f, 0.5f, static_cast<float>(i / 4)},
                                            engine::Vector3(0.8f), segment);
            piece->GetComponent<engine::BoxCollider>()->isTrigger = i % 3 == 0;
            piece->AddComponent<Spinner>();
        }
        segments.push_back(segment);
    }
    auto show = [&](std::initializer_list<int> shown) {
        for (engine::GameObject* segment : segments) segment->SetActive(false);
        for (int s : shown) segments[static_cast<std::size_t>(s)]->SetActive(true);
        Steps(3);
    };
    // Each segment has been placed before, but never more than one at a time.
    for (int round = 0; round < 2; ++round)
        for (int s : {0, 1, 2, 3}) show({s});

    zvbench::AllocationScope steady;
    show({0, 1, 2, 3});
    show({1, 3});
    show({0, 2, 3});
    show({0, 1, 2, 3});
    EXPECT_EQ(steady.count(), 0u);
    EXPECT_EQ(world.colliderCount(), 3u + 48u);
}

TEST_F(PooledCollidersTest, ObjectsDestroyedAtTheEndOfTheFrameAllocateNothing) {
    Floor();
    auto makeBatch = [&] {
        std::vector<engine::GameObject*> batch;
        for (int i = 0; i < 24; ++i) {
            engine::GameObject* effect = Box("Effect", {static_cast<float>(i), 2.0f, 0.0f});
            effect->AddComponent<Spinner>();
            Make("Sparkle", effect)->AddComponent<Spinner>();
            batch.push_back(effect);
        }
        return batch;
    };
    // Now, later, or a component first and its object afterwards, as game code does.
    auto destroy = [&](const std::vector<engine::GameObject*>& batch) {
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (i % 3 == 0) {
                engine::Destroy(batch[i]);
            } else if (i % 3 == 1) {
                engine::Destroy(batch[i], 0.05f);
            } else {
                engine::Destroy(batch[i]->GetComponent<Spinner>());
                engine::Destroy(batch[i], 0.02f);
            }
        }
        Steps(5);
    };
    destroy(makeBatch());  // the lists have room for a batch from here on
    const std::vector<engine::GameObject*> batch = makeBatch();
    Steps(1);
    const std::size_t objects = engine.objectCount();

    zvbench::AllocationScope steady;
    destroy(batch);
    EXPECT_EQ(steady.count(), 0u);
    EXPECT_EQ(engine.objectCount(), objects - 48u);
}

TEST_F(PooledCollidersTest, MorePairsAtOnceThanEverBeforeAllocateNothing) {
    // The runner with a body, and track pieces that come near it a few at a time, then many.
    engine::GameObject* runner = Box("Runner", {0.0f, 0.0f, 0.0f}, engine::Vector3(6.0f, 1.0f, 6.0f));
    runner->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 50; ++i) {  // pick-ups: they pair with any body
        pieces.push_back(Box("Piece", {200.0f + static_cast<float>(i) * 2.0f, 0.0f, 0.0f}, engine::Vector3(0.3f)));
        pieces.back()->GetComponent<engine::BoxCollider>()->isTrigger = true;
    }
    auto near = [&](std::size_t count) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const float x = static_cast<float>(i % 10) * 0.5f - 2.5f, z = static_cast<float>(i / 10) * 0.5f - 1.5f;
            pieces[i]->transform().localPosition = i < count ? engine::Vector3(x, 0.0f, z)
                                                             : engine::Vector3(200.0f + static_cast<float>(i) * 2.0f, 0.0f, 0.0f);
        }
        Steps(2);
    };
    near(4);
    near(0);
    zvbench::AllocationScope steady;
    near(50);
    near(0);
    EXPECT_EQ(steady.count(), 0u);
}

namespace {

// What a run saves as it goes: counts and short texts under keys long and short, each write
// committed on its own or several in one transaction.
void SaveRound(engine::PreferenceStore& store, int round) {
    store.SetInt("totalCoin", 1000 + round);
    store.Flush();
    store.SetString("totalSkis", round % 2 ? "7" : "12");
    store.SetString("totalSkismh", round % 2 ? "k" : "3f");
    store.Flush();
    store.Transact([&] {
        const int stored = store.GetInt("a key longer than any short string keeps in place", 0);
        store.SetInt("a key longer than any short string keeps in place", stored + 1);
        store.SetString("dataMissionsUse", store.GetString("dataMissionsUse", "0;0;0"));
    });
    store.UpdateInt("totalKey", 0, [round](int keys) { return keys + round; });
}

}  // namespace

// What the store's own code allocates; SQLite's memory (its C allocator) is its own business.
TEST(StoreWriteAllocationTest, WritesOfKeysWrittenBeforeAllocateNothingInOurCode) {
    TempFolder folder("zv-store-allocations");
    for (const bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "a store file" : "a store in memory");
        std::unique_ptr<engine::PreferenceStore> store = onDisk ? engine::PreferenceStore::Open(folder.path() / "preferences.db")
                                                                 : engine::PreferenceStore::OpenInMemory();
        ASSERT_TRUE(store);
        for (int round = 0; round < 4; ++round) SaveRound(*store, round);  // the entries and the caches exist
        zvbench::AllocationScope writes;
        for (int round = 4; round < 8; ++round) SaveRound(*store, round);
        EXPECT_EQ(writes.newCount(), 0u);
        EXPECT_EQ(store->GetInt("totalCoin"), 1007);
        EXPECT_EQ(store->GetInt("a key longer than any short string keeps in place"), 8);
    }
}
