// What start-up makes and what it reads instead: the interface atlas drawn by code or read from
// its baked asset, and the game sounds made from their recipes or read from the baked bank.
// Each pair side by side, so that a baked asset that stopped paying for itself shows.
#include "engine/audio/SoundBankFile.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/TextFile.h"
#include "game/content/sounds/SoundLibrary.h"
#include "game/content/ui/UiArt.h"

#include <benchmark/benchmark.h>

#include <limits>

namespace {

void BM_InterfaceAtlasDrawn(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(UiArt::Build());
}
BENCHMARK(BM_InterfaceAtlasDrawn)->Unit(benchmark::kMillisecond);

void BM_InterfaceAtlasRead(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        auto atlas = UiArt::LoadBaked(&error);
        if (!atlas) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(atlas);
    }
}
BENCHMARK(BM_InterfaceAtlasRead)->Unit(benchmark::kMillisecond);

void BM_GameSoundsMade(benchmark::State& state) {
    for (auto _ : state) {
        sound::ForgetSounds(sound::SoundSource::Synthesised);
        while (sound::PrepareSounds(std::numeric_limits<std::size_t>::max()) > 0) {
        }
    }
    sound::ForgetSounds();
}
BENCHMARK(BM_GameSoundsMade)->Unit(benchmark::kMillisecond);

void BM_GameSoundsRead(benchmark::State& state) {
    const auto file = engine::AssetPaths::Resolve(sound::kSoundAsset);
    std::string error = "cannot read " + file.string();
    for (auto _ : state) {
        const auto bytes = engine::ReadTextFile(file);
        auto clips = bytes ? engine::DecodeSoundBank(*bytes, &error) : std::nullopt;
        if (!clips) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(clips->data());
    }
}
BENCHMARK(BM_GameSoundsRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
