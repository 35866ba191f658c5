#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// What the process returns, as the usage text lists it.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,        // start-up data unusable, or a picture or the report not written
    kExitBadArguments = 2,  // refused before anything runs
    kExitNoDisplay = 3,     // a window was asked for where there is no display
};

// What the desktop executable was asked to do.
struct CommandLine {
    bool help = false;     // --help or -h anywhere on the line: nothing else is done
    bool version = false;  // --version
    bool headless = false;
    bool summary = false;
    bool bot = false;  // a bot plays from the home screen
    std::optional<std::pair<float, float>> botReaction;  // the bot waits this long (seconds) before each command
    std::string trackScene;  // runs on this scene of the track catalogue (a tool for looking at it)
    bool frameStats = false;  // per-frame timings in the report, for the frame benchmark
    long drawEvery = 0;  // headless: draw every Nth frame off-screen (1: each, as a window does), for the frame benchmark
    bool countAllocations = false;  // heap allocations of the frames in play into the report (a counting build only)
    std::uint64_t seed = 0;
    std::optional<long> frames;
    std::optional<double> seconds;
    float frameTime = 1.0f / 60.0f;
    std::string reportFile;
    std::string dataDir;
    std::string assetsDir;  // overrides where the game's data files are found
    std::string server;
    std::string adNetwork;
    std::string scriptFile;
    std::string scene;
    std::string screenshotFile;
    long screenshotFrame = -1;
    std::string galleryFile;  // every model in one picture
    int language = -1;        // this run shows that language (index of the text table), unsaved
    bool toolRun = false;     // set by the run: a tool (--track-scene, a script's powerup), not a player's game

    // A run that ends by itself: headless, or given --frames or --seconds. A window without
    // either runs until the player closes it.
    bool Bounded() const;
    // Frames to run: --frames, or --seconds at the fixed frame time; a short demo by default.
    long FrameBudget() const;
};

struct CommandLineError {
    std::string message;
};

// One flag as the parser reads it and the usage text explains it.
struct CommandLineFlag {
    std::string_view name;
    std::string_view value;  // what follows the flag ("" for a switch)
    std::string_view help;   // what it does, and its default
    // Reads the value into the options; a reason when it is refused.
    std::optional<std::string> (*apply)(CommandLine& options, std::string_view flag, const std::string& value);
};

std::span<const CommandLineFlag> CommandLineFlags();
std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);
