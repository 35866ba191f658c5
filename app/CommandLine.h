#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// What the desktop executable was asked to do.
struct CommandLine {
    bool headless = false;
    bool summary = false;
    bool bot = false;  // a bot plays from the home screen
    std::optional<std::pair<float, float>> botReaction;  // the bot waits this long (seconds) before each command
    std::string trackScene;  // runs on this scene of the track catalogue (a tool for looking at it)
    bool frameStats = false;  // per-frame timings in the report, for the frame benchmark
    std::uint64_t seed = 0;
    std::optional<long> frames;
    std::optional<double> seconds;
    float frameTime = 1.0f / 60.0f;
    std::string reportFile;
    std::string dataDir;
    std::string server;
    std::string scriptFile;
    std::string scene;
    std::string screenshotFile;
    long screenshotFrame = -1;
    std::string galleryFile;  // every model in one picture
    int language = -1;        // this run shows that language (index of the text table), unsaved
    bool toolRun = false;     // set by the run: a tool (--track-scene, a script's powerup), not a player's game

    // Frames to run: --frames, or --seconds at the fixed frame time; a short demo by default.
    long FrameBudget() const;
};

struct CommandLineError {
    std::string message;
};

std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
