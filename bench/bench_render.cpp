// Cost of drawing a typical run frame: about 600 renderers and 40k triangles of track,
// buildings, trains, coins, blob shadows, a sky dome and two particle effects, with fog and
// the world bend. Off-screen GL on whatever the machine has (Mesa llvmpipe in CI), and the
// null backend for the render system's own CPU cost.
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldBend.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using engine::Color;
using engine::MaterialPtr;
using engine::MeshPtr;
using engine::Vector3;

// Builds a synthetic street scene and times whole engine frames of it, once through real GL and
// once through a backend that draws nothing, so the gap between the two is what drawing costs.
// Both benchmarks share the same path: materials and meshes are made first, the scene is filled
// with objects that refer to them, warm-up frames run, then an allocation scope is opened and the
// timed loop ticks the engine. The reporting step runs last, since it divides by the finished
// iteration count and reads the renderer's statistics.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;  // two seconds: the particle pools are full

struct Looks {
    MaterialPtr lit = engine::MakeMaterial("lit");
    MaterialPtr glow = engine::MakeMaterial("glow", engine::ShaderKind::Unlit);
    MaterialPtr shadow = engine::MakeMaterial("shadow", engine::ShaderKind::Shadow);
    MaterialPtr sky = engine::MakeMaterial("sky", engine::ShaderKind::Sky);
    MaterialPtr spark = engine::MakeMaterial("spark", engine::ShaderKind::Particle);
};

// One mesh per kind of object, built once and shared by pointer, so hundreds of renderers refer to
// six meshes. The shapes rest on y = 0, which is also the top of the track slab: centre -0.25 plus
// half of 0.5.
struct Meshes {
    MeshPtr track, building, train, coin, blob, dome;
    Meshes() {
        track = engine::MeshBuilder()
                    .Box({0, -0.25f, 0}, {5, 0.5f, 10}, {0.55f, 0.5f, 0.45f, 1})
                    .Box({-1.2f, 0.1f, 0}, {0.2f, 0.2f, 10}, {0.7f, 0.7f, 0.75f, 1})
                    .Box({1.2f, 0.1f, 0}, {0.2f, 0.2f, 10}, {0.7f, 0.7f, 0.75f, 1})
                    .Build("track");
        engine::MeshBuilder b;
        b.Box({0, 6, 0}, {6, 12, 6}, {0.8f, 0.75f, 0.7f, 1}, 0.3f);
        // Strips centred at heights 2.0, 4.8, 7.6 and 10.4, inside the 12-unit wall. They span x
        // -3.1 to -3.0, just outside the wall face at -3, so the two surfaces do not fight for the
        // same depth.
        for (int floor = 0; floor < 4; ++floor) b.Box({-3.05f, 2.0f + floor * 2.8f, 0}, {0.1f, 1.2f, 4}, {0.3f, 0.5f, 0.8f, 1});
        building = b.Build("building");
        engine::MeshBuilder t;
        t.Box({0, 3, 0}, {4.2f, 5, 14}, {0.9f, 0.3f, 0.25f, 1}, 0.4f);
        // Five windows a side, at z -5 to 5. They reach x 2.17 while the body ends at 2.1, so they
        // stand 0.07 proud of it.
        for (int side : {-1, 1})
            for (int w = 0; w < 5; ++w) t.Box({side * 2.12f, 3.8f, -5.0f + w * 2.5f}, {0.1f, 1.2f, 1.6f}, {0.2f, 0.25f, 0.3f, 1});
        // The turn about z lays each cylinder across the train, and a radius of 0.6 at height 0.6
        // makes it touch the ground. Push and Pop must stay paired, or each axle would inherit the
        // transform of the one before.
        for (int axle = 0; axle < 4; ++axle)
            t.Push({0, 0.6f, -5.0f + axle * 3.3f}, {0, 0, 90}).Cylinder({0, 0, 0}, 0.6f, 4.4f, {0.2f, 0.2f, 0.2f, 1}, 14).Pop();
        train = t.Build("train");
        coin = engine::MeshBuilder()
                   .Push({0, 0, 0}, {90, 0, 0})
                   .Cylinder({0, 0, 0}, 0.6f, 0.15f, {1.0f, 0.8f, 0.1f, 1}, 20)
                   .Pop()
                   .Build("coin");
        // Raised by 0.02 because the track surface is at y = 0 and a coplanar quad would flicker
        // against it.
        blob = engine::MeshBuilder().Quad({0, 0.02f, 0}, {2, 2}, {0, 0, 0, 1}).Build("blob");
        // The radius must exceed the depth of the scene: the farthest train is centred at z = 12 +
        // 29 * 7 = 215, well inside 300.
        dome = engine::MeshBuilder().Sphere({0, 0, 0}, 300.0f, {0.6f, 0.8f, 1.0f, 1}, 24, 12).Build("dome");
    }
};

void Add(engine::Engine& engine, const Vector3& position, const MeshPtr& mesh, const MaterialPtr& material) {
    engine::GameObject* object = engine.CreateGameObject(mesh->name);
    object->transform().localPosition = position;
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = material;
}

// Fills the engine with a fixed layout, the same for both benchmarks, and returns the number of
// mesh renderers: 1 dome, 60 track pieces, 100 buildings, 60 for trains and their shadows, 240
// coins and 120 coin shadows, 581 in all. The two particle systems are not in that number. The
// render settings are static and outlive an engine, so they are reset before anything is built.
int BuildRunScene(engine::Engine& engine, const Looks& looks, const Meshes& meshes) {
    engine::RenderSettings::Reset();
    engine::GameObject* eye = engine.CreateGameObject("Camera");
    eye->tag = "MainCamera";
    eye->transform().localPosition = Vector3(0, 7, -9);
    eye->transform().localRotation = engine::Euler(12, 0, 0);
    eye->AddComponent<engine::Camera>();
    engine.CreateGameObject("Sun")->AddComponent<engine::Light>()->transform().localRotation = engine::Euler(50, -30, 0);
    auto* bend = engine.CreateGameObject("Bend")->AddComponent<engine::WorldBend>();
    bend->xBend = 1.0f;
    bend->yBend = 0.6f;

    int renderers = 1;
    Add(engine, Vector3(0.0f), meshes.dome, looks.sky);
    // Pieces are 5 wide and 10 long and are placed at the same spacing, so they join without gaps
    // from z = -10 to 190.
    for (int row = 0; row < 20; ++row)
        for (int lane = -1; lane <= 1; ++lane, ++renderers) Add(engine, {lane * 5.0f, 0, row * 10.0f - 5.0f}, meshes.track, looks.lit);
    // Even and odd indices take opposite sides and i / 2 gives a pair the same z; for example 0
    // and 1 both stand at z = -8, at x = -16 and 18.
    for (int i = 0; i < 100; ++i, ++renderers) {
        const float side = i % 2 ? 1.0f : -1.0f;
        Add(engine, {side * (16.0f + (i % 3) * 2.0f), 0, (i / 2) * 4.0f - 8.0f}, meshes.building, looks.lit);
    }
    // Trains are 14 long but 7 apart; the lane changes with each one, so two in the same lane are
    // 21 apart and do not overlap.
    for (int i = 0; i < 30; ++i, renderers += 2) {
        const Vector3 at((i % 3 - 1) * 5.0f, 0, 12.0f + i * 7.0f);
        Add(engine, at, meshes.train, looks.lit);
        Add(engine, at, meshes.blob, looks.shadow);
    }
    for (int i = 0; i < 240; ++i, ++renderers) Add(engine, {((i / 8) % 3 - 1) * 5.0f, 1.2f, 6.0f + i * 0.8f}, meshes.coin, looks.glow);
    // Coins change lane after 8 * 0.8 = 6.4 units and shadows after 4 * 1.6 = 6.4, so the shadows
    // stay in the coins' lanes, one under every second coin. Change either spacing and the other
    // must follow.
    for (int i = 0; i < 120; ++i, ++renderers) Add(engine, {((i / 4) % 3 - 1) * 5.0f, 0, 6.0f + i * 1.6f}, meshes.blob, looks.shadow);
    // Looping at 60 particles a second against a cap of 64 keeps the effects busy for as long as
    // the benchmark runs.
    for (float x : {-5.0f, 5.0f}) {
        auto* sparks = engine.CreateGameObject("Sparks")->AddComponent<engine::ParticleSystem>();
        sparks->transform().localPosition = Vector3(x, 1, 8);
        sparks->loop = true;
        sparks->rateOverTime = 60.0f;
        sparks->maxParticles = 64;
        sparks->material = looks.spark;
        sparks->Play();
    }
    return renderers;
}

void Report(benchmark::State& state, const engine::RenderSystem& renderer, int renderers,
            const zvbench::AllocationScope& allocations) {
    const engine::RenderStats& s = renderer.stats();
    state.counters["renderers"] = renderers;
    state.counters["visible"] = s.visibleRenderers;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["materials"] = s.materialChanges;
    const double frames = static_cast<double>(state.iterations());
    // Every allocation, the GL driver's included, and those of C++ code alone.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / frames;
    state.counters["new_per_frame"] = static_cast<double>(allocations.newCount()) / frames;
}

// A whole frame drawn by GL and waited for, at the phone's 480x800.
void BM_RunFrameGl(benchmark::State& state) {
    engine::WindowOptions options;
    options.offscreen = true;
    std::string error;
    auto window = engine::Window::Open(options, &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    // The loader comes from the window, so the window has to be open first.
    auto backend = engine::GlRenderBackend::Create(window->glLoader(), &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Kept because ownership moves into the render system below; the pointer is valid just as long
    // as that system lives.
    engine::GlRenderBackend* gl = backend.get();
    const Looks looks;
    const Meshes meshes;
    {
        // This block ends the render system, and the backend it owns, while the window is still
        // open.
        engine::Engine engine(engine::Engine::Options{1, false});
        engine::RenderSystem renderer(engine, std::move(backend));
        renderer.SetTarget({engine::RenderTarget::Kind::Screen, window->drawableWidth(), window->drawableHeight()});
        const int renderers = BuildRunScene(engine, looks, meshes);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            engine.Tick(kFrame);
            // GL queues its commands, so without this wait the loop would time the queueing and
            // not the drawing. Waiting during warm-up also keeps leftover work out of the first
            // timed frame.
            gl->Finish();
        }
        // Opened after the warm-up so that building the scene and first-use allocations are not
        // charged to the steady frames.
        zvbench::AllocationScope allocations;
        for (auto _ : state) {
            engine.Tick(kFrame);
            gl->Finish();
        }
        Report(state, renderer, renderers, allocations);
        // The GL version in the label tells results from different drivers apart.
        state.SetLabel(window->glVersion());
    }
}
// Wall-clock time, because a driver may draw on other threads or on the GPU, which the CPU time of
// this thread would miss.
BENCHMARK(BM_RunFrameGl)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame counted by the null backend: collecting, culling and sorting alone.
void BM_RunFrameNull(benchmark::State& state) {
    const Looks looks;
    const Meshes meshes;
    engine::Engine engine(engine::Engine::Options{1, true});
    engine::RenderSystem renderer(engine, std::make_unique<engine::NullRenderBackend>());
    const int renderers = BuildRunScene(engine, looks, meshes);
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Tick(kFrame);
    zvbench::AllocationScope allocations;
    for (auto _ : state) engine.Tick(kFrame);
    Report(state, renderer, renderers, allocations);
}
BENCHMARK(BM_RunFrameNull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
