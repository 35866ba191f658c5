// Cost of a fixed step with the whole track moving towards the runner, and whether it touches
// the heap (Bullet's allocations go through operator new too).
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr int kCollidersPerSegment = 20;
constexpr float kSegmentLength = 20.0f;
constexpr int kWarmUpSteps = 1000;  // long enough for segments to wrap round and pools to settle

// Moves a segment towards the runner every fixed step and puts it back in front once passed.
class SegmentMover : public engine::Behaviour<SegmentMover> {
public:
    void FixedUpdate() override {
        engine::Transform& t = transform();
        t.localPosition.z -= speed * engine::Time::deltaTime();
        if (t.localPosition.z < -2.0f * kSegmentLength) t.localPosition.z += wrap;
    }
    float speed = 0.0f;
    float wrap = 0.0f;
};

// Holds the runner at z = 0, as the game does, and counts what it meets.
class RunnerProbe : public engine::Behaviour<RunnerProbe> {
public:
    void Update() override { transform().localPosition.z = 0.0f; }
    void OnCollisionEnter(const engine::Collision&) override { ++contacts; }
    void OnTriggerEnter(engine::Collider&) override { ++pickUps; }
    int contacts = 0;
    int pickUps = 0;
};

// A slab under the middle lane, walls and obstacles in the side lanes, coins (triggers) in the middle.
void BuildSegment(engine::Engine& engine, int index, int segments, float speed) {
    engine::GameObject* root = engine.CreateGameObject("Segment");
    root->transform().localPosition.z = kSegmentLength * static_cast<float>(index);
    auto* mover = root->AddComponent<SegmentMover>();
    mover->speed = speed;
    mover->wrap = kSegmentLength * static_cast<float>(segments);
    auto box = [&](const Vector3& at, const Vector3& size) {
        engine::GameObject* o = engine.CreateGameObject("Piece", root);
        o->transform().localPosition = at;
        o->AddComponent<engine::BoxCollider>()->size = size;
    };
    box(Vector3(0.0f, -0.5f, 0.0f), Vector3(15.0f, 1.0f, kSegmentLength));
    box(Vector3(-8.0f, 2.0f, 0.0f), Vector3(1.0f, 4.0f, kSegmentLength));
    box(Vector3(8.0f, 2.0f, 0.0f), Vector3(1.0f, 4.0f, kSegmentLength));
    for (int i = 0; i < 7; ++i) {
        box(Vector3(i % 2 ? -5.0f : 5.0f, 1.0f, -9.0f + 3.0f * static_cast<float>(i)), Vector3(2.0f, 2.0f, 1.0f));
    }
    for (int i = 0; i < kCollidersPerSegment - 10; ++i) {
        engine::GameObject* coin = engine.CreateGameObject("Coin", root);
        coin->transform().localPosition = Vector3(0.0f, 1.0f, -9.0f + 2.0f * static_cast<float>(i));
        auto* shape = coin->AddComponent<engine::SphereCollider>();
        shape->radius = 0.4f;
        shape->isTrigger = true;
    }
}

RunnerProbe* BuildRunner(engine::Engine& engine) {
    engine::GameObject* runner = engine.CreateGameObject("Runner");
    runner->transform().localPosition = Vector3(0.0f, 0.05f, 0.0f);
    auto* body = runner->AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    engine::GameObject* collider = engine.CreateGameObject("Collider", runner);
    collider->transform().localPosition = Vector3(0.0f, 1.0f, 0.0f);
    collider->AddComponent<engine::CapsuleCollider>()->radius = 0.4f;
    return runner->AddComponent<RunnerProbe>();
}

// One engine frame of exactly one fixed step per iteration.
void RunSteps(benchmark::State& state, float speed) {
    const int colliders = static_cast<int>(state.range(0));
    const int segments = colliders / kCollidersPerSegment;
    engine::Engine engine(engine::Engine::Options{1, true});
    engine::PhysicsWorld world(engine);
    zvbench::AllocationScope building;
    for (int i = 0; i < segments; ++i) BuildSegment(engine, i - 2, segments, speed);
    RunnerProbe* runner = BuildRunner(engine);
    if (building.count() == 0) {
        state.SkipWithError("allocations are not being counted");
        return;
    }
    for (int i = 0; i < kWarmUpSteps; ++i) engine.Tick(kStep);
    if (runner->contacts == 0 || (speed > 0.0f && runner->pickUps == 0)) {
        state.SkipWithError("the runner is not on the track");
        return;
    }

    const int pickUpsBefore = runner->pickUps;
    zvbench::AllocationScope allocations;
    for (auto _ : state) engine.Tick(kStep);
    const double steps = static_cast<double>(state.iterations());

    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations.count()) / steps);
    state.counters["pickups_per_step"] = benchmark::Counter(static_cast<double>(runner->pickUps - pickUpsBefore) / steps);
}

// The track moving at 15 m/s: every collider moves every step.
void BM_MovingTrackStep(benchmark::State& state) { RunSteps(state, 15.0f); }
BENCHMARK(BM_MovingTrackStep)->Arg(400)->Unit(benchmark::kMicrosecond);

// The same scene standing still, for comparison.
void BM_StillTrackStep(benchmark::State& state) { RunSteps(state, 0.0f); }
BENCHMARK(BM_StillTrackStep)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
