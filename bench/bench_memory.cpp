// Memory over a long headless bot run of the real executable: the same seeded run ended after
// 30 seconds and after 16 minutes of game time. The object count stays flat in a run, so the two
// peaks should match (goal: within 1 MB); growth means a cache or the allocator keeps taking
// memory as the run goes on, as the glyph atlas once did with a second 4 MB page for a banner's
// shrinking sizes. No report is written: its event log is memory of its own, kept by design.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

namespace {

// The peak RSS in MB of the run or of an earlier one, whichever was larger; below 0 on failure.
double PeakRssMbAfter(int seconds) {
    const std::string command = std::string(ZV_EXECUTABLE) + " --headless --bot --seed 1 --seconds " +
                                std::to_string(seconds) + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return -1.0;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);  // the largest child so far: the runs go shortest first
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KB on Linux
}

void BM_HeadlessBotRunMemory(benchmark::State& state) {
    double early = -1.0, late = -1.0;
    for (auto _ : state) {
        early = PeakRssMbAfter(30);
        if (early >= 0.0) late = PeakRssMbAfter(16 * 60);
    }
    if (late < 0.0) {
        state.SkipWithError("the headless bot run failed");
        return;
    }
    state.counters["rss30sMB"] = early;
    state.counters["rss16minMB"] = late;
    state.counters["growthMB"] = late - early;
    state.counters["growthGoalMet"] = late - early <= 1.0 ? 1.0 : 0.0;
}

}  // namespace

BENCHMARK(BM_HeadlessBotRunMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
