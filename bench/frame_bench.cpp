// Frame cost of the real executable: the home screen and a busy run, uncapped (headless,
// off-screen) and paced as a player's loop is (a window on SDL's off-screen driver, sleeping
// to 60 frames a second), with Mesa's rasteriser on every core and on one and two threads.
// Each run reports its own per-frame timings (--frame-stats) and an empty frame for scale;
// the peak RSS comes from the kernel. Prints figures beside the goals and never fails on them.
#include "app/ProgressLine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double kSimulationGoalMs = 0.25;  // p99, paced, busy run
constexpr double kRenderGoalMs = 16.0;      // p99 at 480x800 on two rasteriser threads
constexpr double kRssGoalMb = 150.0;        // every mode

struct Scene {
    const char* label;
    const char* name;
};
constexpr Scene kScenes[] = {{"home", "MainGame"}, {"run", "runner-test"}};

struct Mode {
    Scene scene;
    bool paced;
    int threads;  // 0: llvmpipe's own choice
};

struct Summary {
    double p50 = 0, p99 = 0, max = 0;
};

struct Result {
    Mode mode{};
    Summary simulation, render;
    double emptyP50 = 0;
    double peakRssMb = 0;       // the run as a player's: no waiting for each picture
    double timedPeakRssMb = 0;  // the timed run, which waits for every picture
};

// Nearest rank.
Summary Summarise(std::vector<double> values) {
    Summary s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    auto rank = [&](double p) {
        const auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
        return values[std::clamp<std::size_t>(i, 1, values.size()) - 1];
    };
    s.p50 = rank(0.50);
    s.p99 = rank(0.99);
    s.max = values.back();
    return s;
}

std::string ThreadLabel(int threads) { return threads ? std::to_string(threads) : "all"; }

// Runs the executable to its end; the peak RSS in MB, or nothing when it failed.
std::optional<double> RunGame(const std::vector<std::string>& args, int threads, const fs::path& log) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (threads) {
            setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
        } else {
            unsetenv("LP_NUM_THREADS");
        }
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        std::vector<char*> argv;
        std::string program = ZV_EXECUTABLE;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KB on Linux
}

std::vector<double> Tail(const nlohmann::json& values, std::size_t skip) {
    std::vector<double> out;
    for (std::size_t i = skip; i < values.size(); ++i) out.push_back(values[i].get<double>());
    return out;
}

// Nothing, with the reason in `failure`, when a run fails.
std::optional<Result> Measure(const Mode& mode, int frames, int warmUp, const fs::path& folder, std::string& failure) {
    const fs::path data = folder / "data", untimedData = folder / "untimed-data";
    for (const fs::path& p : {data, untimedData}) {
        fs::remove_all(p);
        fs::create_directories(p);
    }
    const fs::path report = folder / "report.json";
    const fs::path log = folder / "run.log";
    std::vector<std::string> args = {"--scene", mode.scene.name, "--frames", std::to_string(frames), "--data-dir",
                                     data.string()};
    if (!mode.paced) args.insert(args.begin(), "--headless");
    // Waiting for each picture keeps the driver's queue short, so the memory is taken from a
    // second, untimed run that draws every frame as a player's does.
    std::vector<std::string> untimed = args;
    std::replace(untimed.begin(), untimed.end(), data.string(), untimedData.string());
    if (!mode.paced) untimed.push_back("--draw-every-frame");
    args.insert(args.end(), {"--report", report.string(), "--frame-stats"});
    const auto timedRss = RunGame(args, mode.threads, log);
    const auto rss = timedRss ? RunGame(untimed, mode.threads, log) : std::nullopt;
    if (!rss) {
        failure = std::string(mode.scene.label) + (mode.paced ? " paced" : " uncapped") + " failed; its output is in " +
                  log.string();
        return std::nullopt;
    }
    nlohmann::json parsed;
    try {
        std::ifstream in(report);
        parsed = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        failure = "unreadable report " + report.string() + ": " + e.what();
        return std::nullopt;
    }
    const nlohmann::json& stats = parsed["frameStats"];
    Result r;
    r.mode = mode;
    r.simulation = Summarise(Tail(stats["simulationMs"], static_cast<std::size_t>(warmUp)));
    r.render = Summarise(Tail(stats["renderMs"], static_cast<std::size_t>(warmUp)));
    r.emptyP50 = Summarise(Tail(stats["emptyFrameMs"], 0)).p50;
    r.peakRssMb = *rss;
    r.timedPeakRssMb = *timedRss;
    return r;
}

void PrintRow(const Result& r) {
    const double empty = std::max(r.emptyP50, 1e-6);
    std::printf("%-5s %-8s %-7s | %7.3f %7.3f %7.3f | %7.2f %7.2f %7.2f | %6.2f | %6.1fx %6.1fx | %6.1f %6.1f\n",
                r.mode.scene.label, r.mode.paced ? "paced" : "uncapped", ThreadLabel(r.mode.threads).c_str(),
                r.simulation.p50, r.simulation.p99, r.simulation.max, r.render.p50, r.render.p99, r.render.max,
                r.emptyP50, r.render.p50 / empty, r.render.p99 / empty, r.peakRssMb, r.timedPeakRssMb);
    std::fflush(stdout);
}

void PrintGoals(const std::vector<Result>& results) {
    auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
    std::printf("\nGoals (printed, never asserted):\n");
    for (const Result& r : results) {
        if (r.mode.paced && r.mode.threads == 0 && std::string(r.mode.scene.label) == "run")
            std::printf("  simulation p99 paced, busy run:        %7.3f ms  (goal <= %.2f ms) %s\n", r.simulation.p99,
                        kSimulationGoalMs, verdict(r.simulation.p99 <= kSimulationGoalMs));
    }
    for (const Result& r : results) {
        if (r.mode.threads == 2)
            std::printf("  render p99, %-4s %-8s 2 threads:   %7.2f ms  (goal <= %.0f ms) %s\n", r.mode.scene.label,
                        r.mode.paced ? "paced" : "uncapped", r.render.p99, kRenderGoalMs,
                        verdict(r.render.p99 <= kRenderGoalMs));
    }
    double worst = 0;
    for (const Result& r : results) worst = std::max(worst, r.peakRssMb);
    std::printf("  peak RSS, worst mode:                  %7.1f MB  (goal <= %.0f MB) %s\n", worst, kRssGoalMb,
                verdict(worst <= kRssGoalMb));
}

int Usage() {
    std::fprintf(stderr, "usage: frame_bench [--frames N] [--warm-up N] [--scene home|run] [--threads N]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600, warmUp = 120;
    std::string onlyScene;
    std::vector<int> threadCounts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--frames") {
            frames = std::atoi(value.c_str());
        } else if (arg == "--warm-up") {
            warmUp = std::atoi(value.c_str());
        } else if (arg == "--scene") {
            onlyScene = value;
        } else if (arg == "--threads") {
            threadCounts.push_back(std::atoi(value.c_str()));
        } else {
            return Usage();
        }
    }
    if (frames <= 0 || warmUp < 0 || warmUp >= frames) return Usage();
    if (threadCounts.empty()) threadCounts = {0, 1, 2};

    char pattern[] = "/tmp/zv-frame-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("frame_bench: temporary folder");
        return 1;
    }
    const fs::path folder = pattern;

    std::printf("Frames of %s: %d per run, the first %d left out; times in ms per frame at 480x800.\n", ZV_EXECUTABLE,
                frames, warmUp);
    std::printf("render = drawing waited for with glFinish, then presented; empty = a clear waited for and presented.\n\n");
    std::printf("%-5s %-8s %-7s | %-23s | %-23s | %-6s | %-15s | %s\n", "scene", "loop", "threads",
                "simulation p50 p99 max", "render p50 p99 max", "empty", "render/empty", "RSS MB (timed)");
    std::vector<Mode> modes;
    for (const Scene& scene : kScenes) {
        if (!onlyScene.empty() && onlyScene != scene.label) continue;
        for (bool paced : {false, true})
            for (int threads : threadCounts) modes.push_back({scene, paced, threads});
    }
    std::vector<Result> results;
    bool failed = false;
    ProgressLine progress("frame_bench", "modes", static_cast<long>(modes.size()), ProgressLine::TerminalWriter(),
                          ProgressLine::Clock::now());
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const Mode& mode = modes[i];
        if (const auto now = ProgressLine::Clock::now(); progress.Due(now))
            progress.Show(static_cast<long>(i),
                          std::string("now ") + mode.scene.label + (mode.paced ? " paced " : " uncapped ") +
                              ThreadLabel(mode.threads) + " threads",
                          now);
        std::string failure;
        auto r = Measure(mode, frames, warmUp, folder, failure);
        progress.Finish();
        if (r) {
            PrintRow(*r);
            results.push_back(*r);
        } else {
            std::fprintf(stderr, "frame_bench: %s\n", failure.c_str());
            failed = true;
        }
    }
    PrintGoals(results);
    if (!failed) fs::remove_all(folder);
    return failed ? 1 : 0;
}
