// Frame cost, memory and start-up work of the real executable, each beside its goal.
// Frame times: the home screen and a busy run (the main scene with a seeded bot that takes
// power-ups, with the pursuer and the interface), uncapped (headless, off-screen) and paced as a
// player's loop is (a window on SDL's off-screen driver, sleeping to 60 frames a second), with
// Mesa's rasteriser on every core and on one and two threads. Each run reports its own per-frame
// timings (--frame-stats); the busy run's figures are of its frames in play, the bot's own time
// apart. Memory: ten minutes of bot play from launch, as fast as the CPU allows (a fixed frame
// time), headless and drawing off-screen; allocations from the counting build on the same play.
// Start-up: callgrind's instruction counts at the executable's marks. Never fails on a figure.
#include "app/ProgressLine.h"
#include "bench/GoalTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using zvbench::GoalId;
using zvbench::Measurement;

constexpr const char* kBotSeed = "21";
constexpr long kPlayFrames = 36'000;  // ten minutes at the fixed 1/60 s
// The off-screen run draws one frame in this many, in a third of the time: each model on the track
// is seen over many frames, so its buffers are all made. Over one minute of play the peak stays
// within 2 % of drawing every frame (one in ten: 3 % under), the driver's state growing a little
// with the frames it draws.
constexpr long kWindowDrawEvery = 3;
constexpr int kGoalThreads = 2;

struct Scene {
    const char* label;
    std::vector<std::string> args;
};
const Scene kScenes[] = {{"home", {"--scene", "MainGame"}},
                         {"run", {"--scene", "MainGame", "--bot", "--seed", kBotSeed}}};

struct Mode {
    const Scene* scene;
    bool paced;
    int threads;  // 0: llvmpipe's own choice
    bool busy() const { return std::string(scene->label) == "run"; }
};

struct Summary {
    double p50 = 0, p99 = 0, max = 0;
};

struct Result {
    Mode mode{};
    Summary simulation, bot, render;
    std::size_t frames = 0;  // those summarised
    double emptyP50 = 0;
    double peakRssMb = 0;
};

// Nearest rank.
Summary Summarise(std::vector<double> values) {
    Summary s;
    // No samples give zeros, and the lookups below can count on at least one value.
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    auto rank = [&](double p) {
        // With 480 samples, p99 is rank ceil(475.2) = 476, so index 475 of the sorted values, and
        // p50 is index 239. The clamp keeps the rank between 1 and the count.
        const auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
        return values[std::clamp<std::size_t>(i, 1, values.size()) - 1];
    };
    s.p50 = rank(0.50);
    s.p99 = rank(0.99);
    s.max = values.back();
    return s;
}

std::string ThreadLabel(int threads) { return threads ? std::to_string(threads) : "all"; }

struct Program {
    std::string path;
    std::vector<std::string> prefix;  // a tool that runs it, with the tool's flags
};

// Runs the program to its end; the peak RSS in MB, or nothing when it failed.
std::optional<double> RunGame(const Program& program, const std::vector<std::string>& args, int threads,
                              const fs::path& log) {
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
        std::vector<std::string> line = program.prefix;
        line.push_back(program.path);
        line.insert(line.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : line) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KB on Linux
}

std::optional<nlohmann::json> ReadReport(const fs::path& report, std::string& failure) {
    try {
        std::ifstream in(report);
        return nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        failure = "unreadable report " + report.string() + ": " + e.what();
        return std::nullopt;
    }
}

// A fresh, empty folder for one run's saved progress.
fs::path FreshFolder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Nothing, with the reason in `failure`, when a run fails.
std::optional<Result> Measure(const Mode& mode, int frames, int warmUp, const fs::path& folder, std::string& failure) {
    const fs::path report = folder / "report.json", log = folder / "run.log";
    std::vector<std::string> args = mode.scene->args;
    args.insert(args.end(), {"--frames", std::to_string(frames), "--data-dir", FreshFolder(folder / "data").string(),
                             "--report", report.string(), "--frame-stats"});
    if (!mode.paced) args.insert(args.begin(), "--headless");
    const auto rss = RunGame({ZV_EXECUTABLE, {}}, args, mode.threads, log);
    if (!rss) {
        failure = std::string(mode.scene->label) + (mode.paced ? " paced" : " uncapped") + " failed; its output is in " +
                  log.string();
        return std::nullopt;
    }
    const auto parsed = ReadReport(report, failure);
    if (!parsed) return std::nullopt;
    const nlohmann::json& stats = (*parsed)["frameStats"];
    // A busy run's figures are of its frames in play: not the home screen before the bot's tap,
    // nor the wait after a crash.
    std::vector<double> simulation, bot, render;
    for (std::size_t i = static_cast<std::size_t>(warmUp); i < stats["simulationMs"].size(); ++i) {
        if (mode.busy() && !stats["inPlay"][i].get<bool>()) continue;
        const double botMs = stats["botMs"][i].get<double>();
        simulation.push_back(stats["simulationMs"][i].get<double>() - botMs);
        bot.push_back(botMs);
        render.push_back(stats["renderMs"][i].get<double>());
    }
    Result r;
    r.mode = mode;
    r.frames = simulation.size();
    r.simulation = Summarise(simulation);
    r.bot = Summarise(bot);
    r.render = Summarise(render);
    std::vector<double> empty;
    for (const auto& ms : stats["emptyFrameMs"]) empty.push_back(ms.get<double>());
    r.emptyP50 = Summarise(empty).p50;
    r.peakRssMb = *rss;
    return r;
}

void PrintRow(const Result& r) {
    const double empty = std::max(r.emptyP50, 1e-6);
    std::printf("%-5s %-8s %-7s | %6zu | %7.3f %7.3f %7.3f | %6.3f %6.3f | %7.2f %7.2f %7.2f | %6.2f | %6.1fx | %6.1f\n",
                r.mode.scene->label, r.mode.paced ? "paced" : "uncapped", ThreadLabel(r.mode.threads).c_str(), r.frames,
                r.simulation.p50, r.simulation.p99, r.simulation.max, r.bot.p50, r.bot.p99, r.render.p50, r.render.p99,
                r.render.max, r.emptyP50, r.render.p99 / empty, r.peakRssMb);
    std::fflush(stdout);
}

// The goals' figures from the frame times: the paced runs on the goals' thread count.
void FrameTimeGoals(const std::vector<Result>& results, std::vector<Measurement>& out) {
    for (const Result& r : results) {
        if (!r.mode.paced || r.mode.threads != kGoalThreads) continue;
        char note[160];
        if (r.mode.busy()) {
            std::snprintf(note, sizeof note, "%zu frames in play; the bot's own p99 %.3f ms, left out", r.frames,
                          r.bot.p99);
            out.push_back({GoalId::simulation, r.simulation.p99, note});
            std::snprintf(note, sizeof note, "paced, %zu frames in play", r.frames);
            out.push_back({GoalId::renderBusyRun, r.render.p99, note});
        } else {
            std::snprintf(note, sizeof note, "paced, %zu frames", r.frames);
            out.push_back({GoalId::renderHome, r.render.p99, note});
        }
    }
}

// Ten minutes of bot play from launch: the peak RSS headless and drawing off-screen, and the
// allocations of its steady frames from the counting build. Each run on its own saved progress.
void PlayGoals(const fs::path& folder, std::vector<Measurement>& out, bool& failed) {
    // The peak RSS of one such run, or nothing (the run said why in NAME.log).
    auto play = [&](const char* name, const char* program, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--bot", "--seed", kBotSeed, "--frames", std::to_string(kPlayFrames),
                                         "--data-dir", FreshFolder(folder / (std::string(name) + "-data")).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const fs::path log = folder / (std::string(name) + ".log");
        const auto rss = RunGame({program, {}}, args, kGoalThreads, log);
        if (!rss) {
            std::fprintf(stderr, "frame_bench: ten minutes of play (%s) failed; its output is in %s\n", name, log.c_str());
            failed = true;
        }
        return rss;
    };
    const std::string failedNote = "its run failed";

    const auto headless = play("headless", ZV_EXECUTABLE, {});
    out.push_back({GoalId::rssHeadless, headless,
                   headless ? std::to_string(kPlayFrames) + " frames at 1/60 s, uncapped" : failedNote});

    const auto window = play("off-screen", ZV_EXECUTABLE, {"--draw-every", std::to_string(kWindowDrawEvery)});
    out.push_back({GoalId::rssWindow, window,
                   window ? "off-screen GL on " + std::to_string(kGoalThreads) + " threads, uncapped, one frame in " +
                                std::to_string(kWindowDrawEvery) + " drawn"
                          : failedNote});

    const fs::path report = folder / "allocations.json";
    std::string failure = failedNote;
    const auto parsed = play("counted", ZV_COUNTED_EXECUTABLE, {"--count-allocations", "--report", report.string()})
                            ? ReadReport(report, failure)
                            : std::nullopt;
    if (!parsed) {
        out.push_back({GoalId::allocations, std::nullopt, failure});
        return;
    }
    const nlohmann::json& a = (*parsed)["playAllocations"];
    const auto count = [&](const char* key) { return static_cast<unsigned long long>(a[key].get<std::uint64_t>()); };
    const unsigned long long steady = count("steadyFrames");
    if (steady == 0) {
        out.push_back({GoalId::allocations, std::nullopt, "the bot never played a steady frame"});
        return;
    }
    char note[200];
    std::snprintf(note, sizeof note,
                  "%llu of %llu steady frames allocate, %llu allocations, at most %llu in one; the bot's own %llu left out",
                  count("allocatingFrames"), steady, count("allocations"), count("mostInOneFrame"), count("botAllocations"));
    out.push_back({GoalId::allocations, static_cast<double>(count("allocations")) / static_cast<double>(steady), note});
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Instructions of each part callgrind dumped at the executable's marks ("first frame",
// "scene NAME"), in millions.
std::map<std::string, double> ReadInstructionParts(const fs::path& folder, const std::string& stem) {
    std::map<std::string, double> parts;
    const std::regex trigger(R"(^desc: Trigger: Client Request: (.*)$)"), totals(R"(^(?:totals|summary): (\d+))");
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(stem, 0) != 0) continue;
        std::ifstream in(entry.path());
        std::string name;
        double millions = -1;
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_match(line, m, trigger)) name = m[1];
            if (std::regex_search(line, m, totals)) millions = std::stod(m[1]) / 1e6;
        }
        if (!name.empty() && millions >= 0) parts[name] = millions;
    }
    return parts;
}

// Start-up under callgrind, headless (the game's own instructions, no drawing): from launch to
// the end of the first frame, and the frames of the loading scene.
void StartUpGoals(const fs::path& folder, std::vector<Measurement>& out) {
    if (!OnPath("valgrind")) {
        for (GoalId id : {GoalId::cpuToSplash, GoalId::cpuLoadingScene})
            out.push_back({id, std::nullopt, "valgrind is not installed (apt-get install valgrind)"});
        return;
    }
    const fs::path parts = FreshFolder(folder / "callgrind");
    const Program callgrind{ZV_EXECUTABLE, {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + (parts / "cg.out").string()}};
    // Long enough for the splash's second and the loading scene (some 5 s today), with the home
    // screen after.
    const std::vector<std::string> args = {"--headless", "--frames", "900", "--data-dir", FreshFolder(folder / "start-data").string()};
    const fs::path log = folder / "callgrind.log";
    if (!RunGame(callgrind, args, kGoalThreads, log)) {
        for (GoalId id : {GoalId::cpuToSplash, GoalId::cpuLoadingScene})
            out.push_back({id, std::nullopt, "the run under callgrind failed; its output is in " + log.string()});
        return;
    }
    const auto found = ReadInstructionParts(parts, "cg.out");
    auto part = [&](GoalId id, const std::string& name, const std::string& note) {
        const auto it = found.find(name);
        if (it == found.end()) {
            std::string seen;
            for (const auto& [dumped, millions] : found) seen += (seen.empty() ? "'" : ", '") + dumped + "'";
            out.push_back({id, std::nullopt,
                           "callgrind dumped no part '" + name + "', only " + (seen.empty() ? "none" : seen) +
                               " (the run ended first, or the build lacked valgrind's headers and so its marks)"});
        } else {
            out.push_back({id, it->second, note});
        }
    };
    part(GoalId::cpuToSplash, "first frame", "callgrind, headless: launch to the end of the first frame");
    part(GoalId::cpuLoadingScene, "scene Loading", "callgrind, headless: its frames and the building of the main scene");
}

int Usage() {
    std::fprintf(stderr, "usage: frame_bench [--frames N] [--warm-up N] [--scene home|run] [--threads N]... [--no-goals]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1200, warmUp = 120;
    std::string onlyScene;
    std::vector<int> threadCounts;
    bool goals = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-goals") {
            goals = false;
            continue;
        }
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
    std::printf("run = the main scene with a bot (seed %s) that takes power-ups, the pursuer and the interface; only\n"
                "its frames in play count. simulation = the engine's frame without drawing and without the bot, whose\n"
                "own time is apart; render = drawing waited for with glFinish, then presented; empty = a clear\n"
                "waited for and presented.\n\n",
                kBotSeed);
    std::printf("%-5s %-8s %-7s | %-6s | %-23s | %-13s | %-23s | %-6s | %-7s | %s\n", "scene", "loop", "threads", "frames",
                "simulation p50 p99 max", "bot p50 p99", "render p50 p99 max", "empty", "p99/emp", "RSS MB");
    std::vector<Mode> modes;
    for (const Scene& scene : kScenes) {
        if (!onlyScene.empty() && onlyScene != scene.label) continue;
        for (bool paced : {false, true})
            for (int threads : threadCounts) modes.push_back({&scene, paced, threads});
    }
    // The goals' long runs, after the frame times.
    const long steps = static_cast<long>(modes.size()) + (goals ? 2 : 0);
    std::vector<Result> results;
    bool failed = false;
    ProgressLine progress("frame_bench", "steps", steps, ProgressLine::TerminalWriter(), ProgressLine::Clock::now());
    auto show = [&](long step, const std::string& what) {
        if (const auto now = ProgressLine::Clock::now(); progress.Due(now)) progress.Show(step, "now " + what, now);
    };
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const Mode& mode = modes[i];
        show(static_cast<long>(i), std::string(mode.scene->label) + (mode.paced ? " paced " : " uncapped ") +
                                       ThreadLabel(mode.threads) + " threads");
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
    if (goals) {
        std::vector<Measurement> measurements;
        FrameTimeGoals(results, measurements);
        show(static_cast<long>(modes.size()), "ten minutes of bot play, three times");
        PlayGoals(folder, measurements, failed);
        progress.Finish();
        show(static_cast<long>(modes.size()) + 1, "start-up under callgrind");
        StartUpGoals(folder, measurements);
        progress.Finish();
        std::printf("\nGoals (printed, never asserted; the figures are of this machine at its present load):\n%s",
                    zvbench::FormatGoalTable(measurements).c_str());
    }
    if (!failed) fs::remove_all(folder);
    return failed ? 1 : 0;
}
