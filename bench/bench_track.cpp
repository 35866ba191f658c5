// The streamed track: the stream with four active segments of the real catalogue moving,
// retiring and placing (each placement's content restored a few objects per frame), one
// spread reset on its own, and a whole bot run on the main scene. Prints time and heap
// allocations per frame; a steady run should allocate nothing.
#include "bench/AllocationCounter.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/bot/RunnerBot.h"
#include "game/content/GameLayers.h"
#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/content/TrackContent.h"
#include "game/content/TrackSegments.h"
#include "game/core/Modules.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainCatalogue.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/track/TrackInstaller.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Replaces the shared catalogue, or ends the process when the files can't be loaded. Each
// benchmark calls it before building segments or loading a scene, since those draw on
// TerrainCatalogue::Current().
void LoadCatalogue() {
    auto load = LoadTerrainCatalogue(engine::AssetPaths::Resolve("track"));
    if (!load.catalogue) {
        std::fprintf(stderr, "track catalogue: %s\n", load.error.c_str());
        std::exit(1);
    }
    TerrainCatalogue::Current() = std::move(*load.catalogue);
}

void BM_StreamFourSegments(benchmark::State& state) {
    // Modules holds static state that outlives the engine, so it is reset on entry and again at
    // the end; otherwise the speed and status set here would carry over to the next benchmark in
    // the process.
    Modules::RestoreInitialValues();
    LoadCatalogue();
    engine::Engine engine(engine::Engine::Options{1, true});
    engine::PhysicsWorld physics(engine);
    RegisterGameLayers();
    engine::GameObject* camera = engine.CreateGameObject("MainCamera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    TerrainController* stream = InstallStreamedTrack(engine, *camera);
    Modules::gameGuide = "NO";
    engine.Tick(0.0f);
    stream->ResetTerrain();
    Modules::SetStatusGame(StatusGame::play);
    Modules::speedGame = Modules::maxSpeedGame;  // the most placements per second
    // 600 steps of 1/60 s are ten simulated seconds, run before counting so that first-time
    // placements and their allocations stay out of the figures.
    for (int i = 0; i < 600; ++i) engine.Tick(kStep);  // every segment of the scene placed once

    std::uint64_t allocations = 0;
    long frames = 0;
    // segmentsPlaced already includes the warm-up, so only the difference from this value is
    // reported.
    const int placedBefore = stream->segmentsPlaced;
    for (auto _ : state) {
        // A new scope for each frame counts the tick alone and leaves out the benchmark loop's own
        // work.
        zvbench::AllocationScope scope;
        engine.Tick(kStep);
        allocations += scope.count();
        ++frames;
    }
    // The rate is per simulated second, not per second of running time: 3000 frames last 50 s, so
    // 25 placements would print 0.5.
    state.counters["placed/s"] = static_cast<double>(stream->segmentsPlaced - placedBefore) / (frames * kStep);
    state.counters["active"] = static_cast<double>(stream->listShowTerrain.size());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    Modules::RestoreInitialValues();
}

void BM_SpreadResetOfTheBusiestSegment(benchmark::State& state) {
    Modules::RestoreInitialValues();
    LoadCatalogue();
    engine::Engine engine(engine::Engine::Options{1, true});
    engine::PhysicsWorld physics(engine);
    RegisterGameLayers();
    engine::GameObject* pool = engine.CreateGameObject("Pool");
    // The template with the most content.
    const auto& templates = TerrainCatalogue::Current().templates;
    // Size here means obstacles plus items: 30 and 12 beat 35 and 5, 42 to 40. The reference
    // points into the catalogue, which must not be reloaded while it is in use.
    const TerrainTemplate& busiest = *std::max_element(templates.begin(), templates.end(), [](auto& a, auto& b) {
        return a.obstacles.size() + a.items.size() < b.obstacles.size() + b.items.size();
    });
    TerrainInformation* segment = BuildTrackSegment(busiest, *pool)->GetComponent<TerrainInformation>();
    segment->GetStart();
    Modules::gameGuide = "NO";
    Modules::SetStatusGame(StatusGame::play);
    segment->transform().localPosition.z = 120.0f;
    engine.Tick(0.0f);

    long frames = 0, resets = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        zvbench::AllocationScope scope;
        // One iteration is a whole reset, not a frame. The reset spreads over several updates, so
        // Update is called by hand until startReset clears, and the time reported is the sum of
        // those calls.
        segment->Restart(true);
        while (segment->startReset) {
            segment->Update();
            ++frames;
        }
        allocations += scope.count();
        ++resets;
    }
    state.counters["objects"] = static_cast<double>(segment->listDisplays.size() + segment->listInsteads.size());
    // With 200 resets and 2400 updates this prints 12, the number of frames over which a reset is
    // spread.
    state.counters["frames/reset"] = static_cast<double>(frames) / static_cast<double>(resets);
    state.counters["allocs/reset"] = static_cast<double>(allocations) / static_cast<double>(resets);
    Modules::RestoreInitialValues();
}

void BM_BotRunOnTheMainScene(benchmark::State& state) {
    Modules::RestoreInitialValues();
    LoadCatalogue();
    engine::Engine engine(engine::Engine::Options{3, true});
    engine::PhysicsWorld physics(engine);
    RegisterGameScenes(engine);
    engine::GameObject* botObject = engine.CreateGameObject("RunnerBot");
    // The bot is created before the scene is loaded, so it must be marked to survive the load.
    engine.DontDestroyOnLoad(botObject);
    RunnerBot* bot = botObject->AddComponent<RunnerBot>();
    engine.LoadScene(kMainGameScene);
    engine.Tick(0.0f);
    for (int i = 0; i < 300; ++i) engine.Tick(kStep);  // the tap, the camera's swing, the first segments

    std::uint64_t allocations = 0;
    long frames = 0, playFrames = 0;
    for (auto _ : state) {
        // Input starts its new frame before the tick and outside the allocation scope: its time is
        // measured, its allocations are not.
        engine::Input::Current().NewFrame();
        const bool inRun = Modules::statusGame == StatusGame::play;
        zvbench::AllocationScope scope;
        engine.Tick(kStep);
        // The status is checked before and after the tick, so a frame in which a run starts or
        // ends is left out of the allocation figure. Such frames still count in frames and in the
        // measured time.
        if (inRun && Modules::statusGame == StatusGame::play) {
            allocations += scope.count();
            ++playFrames;
        }
        ++frames;
    }
    state.counters["runs"] = bot->runsStarted;
    // 2700 play frames out of 3600 print 75, which shows how much of the measurement the
    // allocation figure rests on.
    state.counters["inRun%"] = 100.0 * static_cast<double>(playFrames) / static_cast<double>(frames);
    // Zero is printed when no frame was wholly in a run, instead of dividing by zero.
    state.counters["allocs/runFrame"] = playFrames ? static_cast<double>(allocations) / static_cast<double>(playFrames) : 0.0;
    Modules::RestoreInitialValues();
}

}  // namespace

// The iteration counts are fixed so that each measurement covers the same stretch of play: 3000
// frames are 50 simulated seconds and 3600 are 60. A count chosen from the timing would change
// which segments are met.
BENCHMARK(BM_StreamFourSegments)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_SpreadResetOfTheBusiestSegment)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_BotRunOnTheMainScene)->Unit(benchmark::kMicrosecond)->Iterations(3600);
BENCHMARK_MAIN();
