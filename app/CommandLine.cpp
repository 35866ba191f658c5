#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseDouble(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Frame times below this are no game's frames, and tiny ones round to nothing in single precision.
constexpr double kShortestFrameTime = 1e-4;
// A run counts its frames in a long; far more than any run needs, far less than a long holds.
constexpr double kMostFrames = 1e12;

}  // namespace

long CommandLine::FrameBudget() const {
    if (frames) return *frames;
    if (seconds) return static_cast<long>(std::ceil(*seconds / frameTime - 1e-9));
    return 600;
}

std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    using Setter = std::function<std::optional<std::string>(const std::string&)>;
    const std::map<std::string, Setter> valued = {
        {"--seed", [&](const std::string& v) -> std::optional<std::string> {
             if (!ParseNumber(v, options.seed)) return "--seed needs a non-negative integer, got '" + v + "'";
             return std::nullopt;
         }},
        {"--frames", [&](const std::string& v) -> std::optional<std::string> {
             long n = 0;
             if (!ParseNumber(v, n) || n < 0) return "--frames needs a non-negative integer, got '" + v + "'";
             options.frames = n;
             return std::nullopt;
         }},
        {"--seconds", [&](const std::string& v) -> std::optional<std::string> {
             double s = 0;
             if (!ParseDouble(v, s) || s < 0) return "--seconds needs a non-negative number, got '" + v + "'";
             options.seconds = s;
             return std::nullopt;
         }},
        {"--frame-time", [&](const std::string& v) -> std::optional<std::string> {
             double s = 0;
             if (!ParseDouble(v, s) || s < kShortestFrameTime || s > 1)
                 return "--frame-time needs seconds in [0.0001, 1], got '" + v + "'";
             options.frameTime = static_cast<float>(s);
             return std::nullopt;
         }},
        {"--at-frame", [&](const std::string& v) -> std::optional<std::string> {
             long n = 0;
             if (!ParseNumber(v, n) || n < 0) return "--at-frame needs a non-negative integer, got '" + v + "'";
             options.screenshotFrame = n;
             return std::nullopt;
         }},
        {"--report", [&](const std::string& v) -> std::optional<std::string> { options.reportFile = v; return std::nullopt; }},
        {"--data-dir", [&](const std::string& v) -> std::optional<std::string> { options.dataDir = v; return std::nullopt; }},
        {"--server", [&](const std::string& v) -> std::optional<std::string> { options.server = v; return std::nullopt; }},
        {"--script", [&](const std::string& v) -> std::optional<std::string> { options.scriptFile = v; return std::nullopt; }},
        {"--scene", [&](const std::string& v) -> std::optional<std::string> { options.scene = v; return std::nullopt; }},
        {"--screenshot", [&](const std::string& v) -> std::optional<std::string> { options.screenshotFile = v; return std::nullopt; }},
        {"--track-scene", [&](const std::string& v) -> std::optional<std::string> { options.trackScene = v; return std::nullopt; }},
        {"--gallery", [&](const std::string& v) -> std::optional<std::string> { options.galleryFile = v; return std::nullopt; }},
        {"--bot-reaction", [&](const std::string& v) -> std::optional<std::string> {
             const auto comma = v.find(',');
             double low = 0, high = 0;
             if (comma == std::string::npos || !ParseDouble(v.substr(0, comma), low) ||
                 !ParseDouble(v.substr(comma + 1), high) || low < 0 || high < low || high > 5)
                 return "--bot-reaction needs MIN,MAX seconds with 0 <= MIN <= MAX <= 5, got '" + v + "'";
             options.bot = true;
             options.botReaction = std::pair{static_cast<float>(low), static_cast<float>(high)};
             return std::nullopt;
         }},
        {"--language", [&](const std::string& v) -> std::optional<std::string> {
             static constexpr const char* kCodes[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
             for (int i = 0; i < 11; ++i)
                 if (v == kCodes[i]) {
                     options.language = i;
                     return std::nullopt;
                 }
             return "--language must be one of EN RU FR DE ES PT SA JP KR CN VN, not '" + v + "'";
         }},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--bot") {
            options.bot = true;
        } else if (arg == "--summary") {
            options.summary = true;
        } else if (arg == "--frame-stats") {  // for bench/, left out of the usage text
            options.frameStats = true;
        } else if (auto it = valued.find(arg); it != valued.end()) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                return CommandLineError{arg + " needs a value"};
            }
            if (auto problem = it->second(args[++i])) return CommandLineError{*problem};
        } else {
            return CommandLineError{"unknown argument '" + arg + "'"};
        }
    }
    if (options.frames && options.seconds) return CommandLineError{"give either --frames or --seconds, not both"};
    if (options.seconds && std::ceil(*options.seconds / options.frameTime) > kMostFrames)
        return CommandLineError{"--seconds is more frames than a run can count at this frame time"};
    if (!options.galleryFile.empty()) {
        // The review picture: every model on one off-screen frame.
        if (!options.scene.empty() || !options.screenshotFile.empty())
            return CommandLineError{"--gallery takes its own scene and picture"};
        options.headless = true;
        options.scene = "gallery";
        options.screenshotFile = options.galleryFile;
        options.screenshotFrame = 2;
        if (!options.frames && !options.seconds) options.frames = 3;
    }
    if (!options.screenshotFile.empty() && options.screenshotFrame < 0) options.screenshotFrame = 0;
    return options;
}

std::string UsageText() {
    return "usage: zorbavel [--headless] [--seed N] [--frames N | --seconds S] [--frame-time S]\n"
           "                [--report FILE.json] [--summary] [--data-dir DIR] [--server URL]\n"
           "                [--script FILE] [--scene NAME] [--screenshot FILE.png --at-frame N]\n"
           "                [--gallery FILE.png] [--bot] [--track-scene NAME]\n"
           "                [--bot-reaction MIN,MAX]  (the bot plays as a person: MIN-MAX s before each move)\n"
           "                [--language EN|RU|FR|DE|ES|PT|SA|JP|KR|CN|VN]\n";
}
