// The dressed runner on a track that never ends the run: physics, the runner's rules and its
// clips per fixed step while ground and trackside clutter (about 400 colliders) slide towards
// it, recycled ahead as they pass. A steady run: the runner never crashes or restarts.
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/content/GameLayers.h"
#include "game/content/RunnerFactory.h"
#include "game/content/RunnerTestScene.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunnerInstaller.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kStep = 0.02f;     // one frame per fixed step, so a frame is one step
constexpr float kLoop = 300.0f;    // the track repeats every this many units
constexpr float kBlock = 50.0f;    // ground block length; kLoop is a whole number of them

// Puts the track back one loop once it has slid a loop past the runner.
class TrackLoop : public engine::Behaviour<TrackLoop> {
public:
    void LateUpdate() override {
        engine::Vector3& p = transform().localPosition;
        if (p.z < -kLoop) p.z += kLoop;
    }
};

engine::GameObject* BuildEndlessTrack(engine::Engine& engine) {
    engine::GameObject* track = engine.CreateGameObject("Track");
    track->AddComponent<TestTrackMover>();
    track->AddComponent<TrackLoop>();
    for (float z = -kBlock; z < 2.0f * kLoop + kBlock; z += kBlock)
        AddTestBlock(track, "Ground", {0.0f, -0.5f, z + kBlock * 0.5f}, {15.0f, 1.0f, kBlock}, "KVL-Terrain");
    // Trackside clutter, as on a busy stretch; spaced so that a loop lands on the same layout.
    for (int i = 0; i < 370; ++i) {
        const float side = i % 2 ? 12.0f : -12.0f;
        AddTestBlock(track, "Clutter", {side, 1.0f, 5.0f * static_cast<float>(i / 2)}, {2.0f, 2.0f, 2.0f}, "Default");
    }
    return track;
}

void BM_RunnerStepOnEndlessTrack(benchmark::State& state) {
    Modules::RestoreInitialValues();
    engine::Engine engine(engine::Engine::Options{1, true});
    engine::PhysicsWorld physics(engine);
    RegisterGameLayers();
    engine::GameObject* camera = engine.CreateGameObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    BuildEndlessTrack(engine);
    RunnerInstall setup;
    setup.followNow = true;
    HeroController* hero = InstallRunner(engine, *camera, setup).runner.hero;
    DressRunner(*hero, setup.code);
    Modules::gameGuide = "NO";
    Modules::SetStatusGame(StatusGame::play);
    engine.Tick(0.0f);
    hero->ReStart();
    for (int i = 0; i < 30; ++i) engine.Tick(kStep);  // settle, pools warm up

    GameEventReader events(true);
    std::uint64_t allocations = 0;
    long steps = 0;
    for (auto _ : state) {
        // A lane change now and then keeps the runner's rules busy: 0, -1, 0, 1, 0 ...
        if (state.range(0) && steps % 40 == 0) {
            const long slot = (steps / 40) % 4;
            slot == 0 || slot == 3 ? hero->MoveLeft(true) : hero->MoveRight(true);
        }
        engine::Input::Current().NewFrame();
        zvbench::AllocationScope scope;
        engine.Tick(kStep);
        allocations += scope.count();
        ++steps;
    }
    // Any change of the game status means the run did not stay steady.
    state.counters["statusChanges"] = static_cast<double>(events.Take<event::StatusChanged>().size());
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    Modules::RestoreInitialValues();
}

}  // namespace

// Argument 1: the runner changes lanes every 40 steps; 0: it only runs.
BENCHMARK(BM_RunnerStepOnEndlessTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1500);
BENCHMARK_MAIN();
