// Cost of laying out the interface's labels again, as a screen does every frame it changes.
#include "bench/AllocationCounter.h"
#include "engine/text/FontManifest.h"
#include "engine/text/TextSystem.h"

#include <benchmark/benchmark.h>

namespace {

// One row of input: the text with its markup, the font's manifest name, and whether bestFit is set
// in the style.
struct Label {
    const char* text;
    const char* font;
    bool bestFit;
};

// BM_Layout picks a label by its index here, and the range at its registration has to match this
// table.
constexpr Label kLabels[] = {
    {"<color=green>Tap</color> to play", "latin-heading", false},
    {"انقر للعب", "arabic-heading", false},
    {"少々お待ちください...", "cjk-jp-body", false},
    {"Collect coins on the rooftops to unlock new boards and characters", "latin-body", true},
};

void BM_Layout(benchmark::State& state) {
    // Loaded once per process, on the first call; the runs for the other labels reuse the result,
    // so a failed load skips them too.
    static const bool loaded = [] {
        std::string error;
        return engine::LoadFontManifest(engine::DefaultFontsFolder(), &error).has_value();
    }();
    if (!loaded) {
        state.SkipWithError("no fonts");
        return;
    }
    const Label& label = kLabels[state.range(0)];
    engine::TextStyle style;
    style.font = label.font;
    style.size = 36.0f;
    style.bestFit = label.bestFit;
    style.outlineWidth = 2.0f;
    engine::TextLayoutResult out;
    // One layout before the loop lets out grow its buffers first, so the allocation count covers
    // repeated layouts into storage already used.
    engine::TextSystem::Current().Layout(label.text, style, {320.0f, 120.0f}, out);
    zvbench::AllocationScope allocations;
    for (auto _ : state) {
        engine::TextSystem::Current().Layout(label.text, style, {320.0f, 120.0f}, out);
        benchmark::DoNotOptimize(out.quads.data());
    }
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.count()) / static_cast<double>(state.iterations()));
    state.counters["quads"] = static_cast<double>(out.quads.size());
    state.SetLabel(label.font);
}
// DenseRange includes both ends, so 0 to 3 runs four labels; a fifth needs the bound raised to 4.
BENCHMARK(BM_Layout)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
