// A busy run on the main scene: the magnet on with 40 revealed coins in reach, three timer
// panels counting down, the pursuer following, the interface drawn. Prints time and heap
// allocations per frame of the steady run (the coins are put back, and the power-ups renewed,
// outside the timed frames).
#include "bench/AllocationCounter.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/HeroController.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainCatalogue.h"
#include "game/ui/PageMainGame.h"
#include "game/core/SceneLookup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kCoins = 40;

// Coins beside and ahead of the runner, revealed, within the magnet's reach.
std::vector<engine::GameObject*> MakeCoins(engine::Engine& engine) {
    std::vector<engine::GameObject*> coins;
    for (int i = 0; i < kCoins; ++i) {
        engine::GameObject* coin = engine.CreateGameObject("BenchCoin");
        engine.CreateGameObject("Show", coin);
        auto* item = coin->AddComponent<ItemInformation>();
        item->typeItem = TypeItems::coin;
        auto* trigger = coin->AddComponent<engine::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.6f;
        coins.push_back(coin);
    }
    return coins;
}

void PlaceCoins(const std::vector<engine::GameObject*>& coins, const engine::Vector3& runner) {
    for (std::size_t i = 0; i < coins.size(); ++i) {
        engine::GameObject* coin = coins[i];
        coin->SetActive(true);
        coin->transform().GetChild(0)->gameObject().SetActive(true);
        const float lane = static_cast<float>(static_cast<int>(i % 3) - 1) * 5.0f;
        coin->transform().SetPosition({lane, runner.y + 0.5f, runner.z + 3.0f + static_cast<float>(i / 3) * 0.5f});
    }
}

void RenewPowerUps(HeroController& hero) {
    for (TypeItems kind : {TypeItems::magnet, TypeItems::sneaker, TypeItems::xpoint})
        hero.RunFunctionItem(kind, hero.transform().position().x, false);
}

void BM_BusyRun(benchmark::State& state) {
    Modules::RestoreInitialValues();
    auto load = LoadTerrainCatalogue(engine::AssetPaths::Resolve("track"));
    if (!load.catalogue) {
        std::fprintf(stderr, "track catalogue: %s\n", load.error.c_str());
        std::exit(1);
    }
    TerrainCatalogue::Current() = std::move(*load.catalogue);
    engine::Engine engine(engine::Engine::Options{5, true});
    engine::PhysicsWorld physics(engine);
    engine::RenderSystem renderer(engine, std::make_unique<engine::NullRenderBackend>());
    engine::UiSystem ui(engine);
    RegisterGameScenes(engine);
    Modules::gameGuide = "NO";
    engine.LoadScene(kMainGameScene);
    engine.Tick(0.0f);
    for (int i = 0; i < 30; ++i) engine.Tick(kStep);
    Modules::gameGuide = "NO";
    FindPart<PageMainGame>()->ClickPlayGame(true);
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) engine.Tick(kStep);
    HeroController& hero = *OnMainCharacter<HeroController>();
    Modules::speedGame = 0.0f;  // the world holds still: the run cannot crash mid-measure
    const std::vector<engine::GameObject*> coins = MakeCoins(engine);
    RenewPowerUps(hero);
    PlaceCoins(coins, hero.transform().position());
    for (int i = 0; i < 120; ++i) engine.Tick(kStep);  // warm the pools and the panels

    std::uint64_t allocations = 0;
    long frames = 0, counted = 0;
    int pulledBefore = Modules::coinPlayer;
    for (auto _ : state) {
        if (frames % 90 == 0) {
            state.PauseTiming();
            RenewPowerUps(hero);
            PlaceCoins(coins, hero.transform().position());
            engine.Tick(kStep);  // the scan starts the coins' flights (a component each)
            state.ResumeTiming();
        }
        engine::Input::Current().NewFrame();
        zvbench::AllocationScope scope;
        engine.Tick(kStep);
        if (frames % 90 > 10) {  // once the flights have begun
            allocations += scope.count();
            ++counted;
        }
        ++frames;
    }
    state.counters["coinsPulled"] = Modules::coinPlayer - pulledBefore;
    state.counters["inPlay"] = Modules::statusGame == StatusGame::play ? 1 : 0;
    state.counters["allocs/frame"] = counted ? static_cast<double>(allocations) / static_cast<double>(counted) : 0.0;
    Modules::RestoreInitialValues();
}

}  // namespace

BENCHMARK(BM_BusyRun)->Unit(benchmark::kMicrosecond)->Iterations(1800);
BENCHMARK_MAIN();
