// Steady frames must not touch the heap: dozens of animated models run every frame, and the
// track's pooled segments switch their colliders on and off every few frames.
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
