// The runner on the dressed test track: physics and the runner's rules per fixed step while
// the whole track, with its hundreds of colliders, slides towards the runner.
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "game/content/GameLayers.h"
#include "game/content/RunnerTestScene.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kStep = 0.02f;  // one frame per fixed step, so a frame is one step

void BM_RunnerStepOnTestTrack(benchmark::State& state) {
    Modules::RestoreInitialValues();
    engine::Engine engine(engine::Engine::Options{1, true});
    engine::PhysicsWorld physics(engine);
    RegisterGameLayers();
    engine.RegisterScene(kRunnerTestScene, BuildRunnerTestScene);
    engine.LoadScene(kRunnerTestScene);
    engine.Tick(0.0f);
    // Trackside clutter so that about 400 colliders slide with the track, as on a busy stretch.
    engine::GameObject* track = engine::GameObject::Find("Track");
    for (int i = 0; i < 370; ++i) {
        const float side = i % 2 ? 12.0f : -12.0f;
        AddTestBlock(track, "Clutter", {side, 1.0f, 5.0f * static_cast<float>(i / 2)}, {2.0f, 2.0f, 2.0f}, "Default");
    }
    for (int i = 0; i < 30; ++i) engine.Tick(kStep);  // settle, pools warm up

    HeroController* hero = HeroController::Main();
    std::uint64_t allocations = 0;
    long steps = 0;
    for (auto _ : state) {
        // A lane change now and then keeps the runner's rules busy.
        if (state.range(0) && steps % 40 == 0) (steps / 40) % 2 ? hero->MoveLeft(true) : hero->MoveRight(true);
        engine::Input::Current().NewFrame();
        zvbench::AllocationScope scope;
        engine.Tick(kStep);
        allocations += scope.count();
        ++steps;
        if (Modules::statusGame != StatusGame::play) {  // keep the run going
            state.PauseTiming();
            Modules::statusGame = StatusGame::play;
            hero->ReStart();
            state.ResumeTiming();
        }
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    Modules::RestoreInitialValues();
}

}  // namespace

// Argument 1: the runner changes lanes every 40 steps; 0: it only runs.
BENCHMARK(BM_RunnerStepOnTestTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1500);
BENCHMARK_MAIN();
