// The interface's own cost per frame on the main scene: laying out every box, routing the
// fingers and building the batched quads (text shaped only when a label changes), on the home
// screen and during a bot's run. Prints time, draw calls, quads and heap allocations per frame;
// a steady interface should allocate nothing.
#include "bench/AllocationCounter.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/bot/RunnerBot.h"
#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/core/Modules.h"
#include "game/track/TerrainCatalogue.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct MainScene {
    explicit MainScene(bool bot) : engine(engine::Engine::Options{3, true}), physics(engine),
          renderer(engine, std::make_unique<engine::NullRenderBackend>()), ui(engine) {
        Modules::RestoreInitialValues();
        auto load = LoadTerrainCatalogue(engine::AssetPaths::Resolve("track"));
        if (!load.catalogue) {
            std::fprintf(stderr, "track catalogue: %s\n", load.error.c_str());
            std::exit(1);
        }
        TerrainCatalogue::Current() = std::move(*load.catalogue);
        RegisterGameScenes(engine);
        if (bot) {
            engine::GameObject* object = engine.CreateGameObject("RunnerBot");
            engine.DontDestroyOnLoad(object);
            object->AddComponent<RunnerBot>();
        }
        engine.LoadScene(kMainGameScene);
        engine.Tick(0.0f);
        for (int i = 0; i < 300; ++i) engine.Tick(kStep);
    }
    ~MainScene() { Modules::RestoreInitialValues(); }

    engine::Engine engine;
    engine::PhysicsWorld physics;
    engine::RenderSystem renderer;
    engine::UiSystem ui;
};

void Measure(benchmark::State& state, bool bot) {
    MainScene scene(bot);
    std::uint64_t allocations = 0;
    long frames = 0, inRun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Input::Current().NewFrame();
        scene.engine.Tick(kStep);  // the game, the world's drawing and the interface once
        inRun += Modules::statusGame == StatusGame::play ? 1 : 0;
        state.ResumeTiming();
        zvbench::AllocationScope scope;
        scene.ui.Frame(0.0f);  // the interface's layout, routing and batching again, timed
        allocations += scope.count();
        ++frames;
    }
    const engine::UiStats& ui = scene.ui.stats();
    state.counters["drawCalls"] = ui.batches;
    state.counters["quads"] = ui.quads;
    state.counters["boxes"] = ui.nodes;
    state.counters["glyphPages"] = ui.glyphAtlasPages;
    state.counters["inRun%"] = 100.0 * static_cast<double>(inRun) / static_cast<double>(frames);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_InterfaceOnTheHomeScreen(benchmark::State& state) { Measure(state, false); }
void BM_InterfaceDuringABotRun(benchmark::State& state) { Measure(state, true); }

}  // namespace

BENCHMARK(BM_InterfaceOnTheHomeScreen)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_InterfaceDuringABotRun)->Unit(benchmark::kMicrosecond)->Iterations(1800);
BENCHMARK_MAIN();
