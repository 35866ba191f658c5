// Cost of a steady-state engine frame, and whether it touches the heap.
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Ten frames last about 0.167 s, longer than Busy's first delays of at most 0.1 s for the pulse
// and 0.05 s for the blink, so its start-up falls outside the measurement.
constexpr int kWarmUpFrames = 10;

// Drifts inside a box and bounces off its walls.
class Drifter : public engine::Behaviour<Drifter> {
public:
    void Update() override {
        engine::Transform& t = transform();
        t.localPosition += velocity * engine::Time::deltaTime();
        for (int axis = 0; axis < 3; ++axis) {
            // Each axis is reversed separately and the position is not clamped, so an object can
            // sit slightly past a wall until the next step.
            if (t.localPosition[axis] > 50.0f || t.localPosition[axis] < -50.0f) velocity[axis] = -velocity[axis];
        }
        // Ties the scale to the height, from about 0.9 at -50 to 1.1 at 50, so a moving object's
        // scale changes along with its position.
        t.localScale = engine::Vector3(1.0f + 0.1f * t.localPosition.y / 50.0f);
    }
    engine::Vector3 velocity{0.0f};
};

// Keeps a repeating call, a looping routine and a fixed-step hook going.
class Busy : public engine::Behaviour<Busy> {
public:
    void Start() override {
        // The random first delay spreads the pulses of many objects over different frames.
        InvokeRepeating("Pulse", engine::Random::Range(0.0f, 0.1f), 0.1f);
        StartRoutine(Blink());
    }
    void FixedUpdate() override { phase += engine::Time::deltaTime(); }
    void Pulse() { ++pulses; }
    engine::Routine Blink() {
        // Never finishes, so the routine stays alive for the whole benchmark.
        for (;;) {
            co_await engine::WaitSeconds{0.05f};
            ++blinks;
            co_await engine::NextFrame{};
        }
    }
    ZV_METHODS(Busy, engine::Component, ZV_METHOD(Pulse))

    float phase = 0.0f;
    int pulses = 0;
    int blinks = 0;
};

void Populate(engine::Engine& engine, int count, int busyEvery) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine.CreateGameObject("Drifter");
        object->transform().localPosition = engine::Vector3(engine::Random::Range(-50.0f, 50.0f),
                                                            engine::Random::Range(-50.0f, 50.0f), 0.0f);
        auto* drifter = object->AddComponent<Drifter>();
        drifter->velocity = engine::Vector3(engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-5.0f, 5.0f),
                                            engine::Random::Range(-5.0f, 5.0f));
        // Zero means no busy objects, and testing it first avoids a division by zero. With 10,
        // objects 0, 10, 20 and so on get one: 200 out of 2,000.
        if (busyEvery > 0 && i % busyEvery == 0) object->AddComponent<Busy>();
    }
}

void RunFrames(benchmark::State& state, int busyEvery) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine(engine::Engine::Options{1, true});
    zvbench::AllocationScope building;
    Populate(engine, count, busyEvery);
    // Building the objects must allocate. A count of zero means the replaced functions are not in
    // use, and the result below would then falsely show an allocation-free frame.
    if (building.count() == 0) {
        state.SkipWithError("allocations are not being counted");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Tick(kFrame);
    // Without this check, timers that never started would make the busy benchmark measure plain
    // frames.
    if (busyEvery > 0 && (engine.scheduler().size() == 0 || engine.routineCount() == 0)) {
        state.SkipWithError("the timers did not start");
        return;
    }

    // Opened after the warm-up and read right after the loop, so building and first-frame
    // allocations are left out.
    zvbench::AllocationScope allocations;
    for (auto _ : state) engine.Tick(kFrame);
    const double allocationsPerFrame =
        static_cast<double>(allocations.count()) / static_cast<double>(state.iterations());

    state.SetItemsProcessed(state.iterations() * count);
    // The inverted rate gives time per object update: a frame of 100 microseconds with 2,000
    // objects shows as 50 nanoseconds.
    state.counters["per_update"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = benchmark::Counter(allocationsPerFrame);
}

// 2,000 objects, one updating component each.
void BM_SteadyFrame(benchmark::State& state) { RunFrames(state, 0); }
BENCHMARK(BM_SteadyFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same with every tenth object also running a repeating call, a routine and FixedUpdate.
void BM_SteadyFrameWithTimers(benchmark::State& state) { RunFrames(state, 10); }
BENCHMARK(BM_SteadyFrameWithTimers)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
