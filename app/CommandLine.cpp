/*
 * Turns the argument list into a CommandLine or a single error message. One table pairs each flag
 * with its help text and the function that stores its value, and CommandLineFlags hands out that
 * same table, so the usage text and the parser cannot disagree about which flags exist.
 * ParseCommandLine looks for help first, applies the flags from left to right up to the first
 * refusal, and then lets CheckTogether judge combinations and fill in what --gallery implies.
 * Bounded and FrameBudget read the resulting options, and CheckTogether relies on them for its own
 * checks.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

using Refusal = std::optional<std::string>;

// The whole text has to be the number: "12x" stops at the x and is refused, as are empty text, a
// leading space or plus, and a value too large for T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// stod throws on text without a number and on overflow, and it accepts "inf" and "nan", which
// isfinite then refuses. A refusal can still have written out ("3x" leaves 3 there), so callers
// parse into a local.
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
// The length of a run given neither --frames nor --seconds: 10 seconds of game time at the default
// 1/60.
constexpr long kDemoFrames = 600;
// The gallery's models are all built and lit by its third frame.
constexpr long kGalleryFrame = 2;

// A code's place here is what CommandLine::language holds (EN is 0, VN is 10), so the order has to
// stay that of the text table. The help and the refusal of --language spell the list out again.
constexpr const char* kLanguageCodes[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};

// Only a signed T needs the sign check, as from_chars takes a minus for signed types alone: "-1"
// already fails in ParseNumber for an unsigned one.
template <class T>
bool ReadCount(const std::string& text, T& out) {
    if (!ParseNumber(text, out)) return false;
    if constexpr (std::is_signed_v<T>) return out >= 0;
    return true;
}

// Parses into a plain number first, so that a refusal leaves the optional empty. A given 0 is
// stored as a value and stays distinct from a flag that was not given.
template <class T>
bool ReadCount(const std::string& text, std::optional<T>& out) {
    T count{};
    if (!ReadCount(text, count)) return false;
    out = count;
    return true;
}

// A non-negative whole number.
template <auto Field>
Refusal Count(CommandLine& options, std::string_view flag, const std::string& value) {
    // Field is a member pointer fixed at compile time, so each use in the table is a plain
    // function that fits the apply pointer. The member's type picks the ReadCount overload.
    if (!ReadCount(value, options.*Field)) return std::string(flag) + " needs a non-negative integer, got '" + value + "'";
    return std::nullopt;
}

// Stores the text unjudged. The parser refuses empty values, so an empty member means that the
// flag was not given.
template <auto Field>
Refusal Keep(CommandLine& options, std::string_view, const std::string& value) {
    options.*Field = value;
    return std::nullopt;
}

template <auto Field>
Refusal Switch(CommandLine& options, std::string_view, const std::string&) {
    options.*Field = true;
    return std::nullopt;
}

// An empty second column marks a switch, and the parser then leaves the next argument alone. The
// lambdas capture nothing, which lets them convert to the apply function pointer.
const CommandLineFlag kFlags[] = {
    {"--headless", "", "no window and no sound device: a fixed frame time, as fast as the CPU allows, "
                       "and 600 frames unless --frames or --seconds say otherwise (default: a window)",
     Switch<&CommandLine::headless>},
    {"--seed", "N", "seeds the game's random numbers, so a headless run replays the same (default 0)",
     Count<&CommandLine::seed>},
    {"--frames", "N", "runs N frames, then ends (default: 600 headless, until closed in a window)",
     Count<&CommandLine::frames>},
    {"--seconds", "S", "runs S seconds of game time at the frame time, then ends (instead of --frames)",
     [](CommandLine& o, std::string_view, const std::string& v) -> Refusal {
         double s = 0;
         if (!ParseDouble(v, s) || s < 0) return "--seconds needs a non-negative number, got '" + v + "'";
         o.seconds = s;
         return std::nullopt;
     }},
    {"--frame-time", "S", "headless: each frame advances S seconds, in [0.0001, 1] (default 1/60)",
     [](CommandLine& o, std::string_view, const std::string& v) -> Refusal {
         double s = 0;
         // The lower bound also keeps the divisions by frameTime in CheckTogether and FrameBudget
         // away from zero.
         if (!ParseDouble(v, s) || s < kShortestFrameTime || s > 1)
             return "--frame-time needs seconds in [0.0001, 1], got '" + v + "'";
         o.frameTime = static_cast<float>(s);
         return std::nullopt;
     }},
    {"--report", "FILE.json", "writes the run's report (game state, track, interface, event log) at the end; "
                              "the file is checked before the run starts (default: none)",
     Keep<&CommandLine::reportFile>},
    {"--summary", "", "prints a few lines about the run at its end (default: off)", Switch<&CommandLine::summary>},
    {"--data-dir", "DIR", "keeps saved progress, the device id and the local score database in DIR "
                          "(default: the player's folder; test, tool and bot runs keep them in memory)",
     Keep<&CommandLine::dataDir>},
    {"--assets", "DIR", "reads the game's data files and fonts from DIR (default: $ZORBAVEL_ASSETS, else the "
                        "assets folder beside the executable or in ../share/zorbavel)",
     Keep<&CommandLine::assetsDir>},
    {"--server", "URL", "the score server (default: the settings' server, else one started inside the game)",
     Keep<&CommandLine::server>},
    {"--ads", "NETWORK", "shows the game's own full-screen ads as network NETWORK (google, facebook; "
                         "none: no ads) without waiting for the remote configuration (default: wait for it)",
     Keep<&CommandLine::adNetwork>},
    {"--script", "FILE", "plays the script's commands against game time (see below; default: none)",
     Keep<&CommandLine::scriptFile>},
    {"--scene", "NAME", "starts on this scene (default Splash; see the names below)", Keep<&CommandLine::scene>},
    {"--screenshot", "FILE.png", "saves the picture of frame --at-frame; headless, only that frame is drawn, "
                                 "off-screen (default: none)",
     Keep<&CommandLine::screenshotFile>},
    {"--at-frame", "N", "the frame --screenshot saves, counted from 0 and within the run (default 0)",
     Count<&CommandLine::screenshotFrame>},
    {"--gallery", "FILE.png", "draws every model of the game in one picture, headless, and ends", Keep<&CommandLine::galleryFile>},
    {"--bot", "", "a bot starts runs from the home screen and steers them (default: off)", Switch<&CommandLine::bot>},
    {"--bot-reaction", "MIN,MAX", "the bot plays as a person: it waits MIN to MAX seconds before each move, rides "
                                  "no board by reflex and chases no power-up (implies --bot; default: off)",
     [](CommandLine& o, std::string_view, const std::string& v) -> Refusal {
         // Splits at the first comma: "0.2,0.5" gives 0.2 and 0.5, while "1,2,3" leaves "2,3" as
         // the second number and is refused. The test for a missing comma is needed, since without
         // it "3" would be read as both bounds.
         const auto comma = v.find(',');
         double low = 0, high = 0;
         if (comma == std::string::npos || !ParseDouble(v.substr(0, comma), low) ||
             !ParseDouble(v.substr(comma + 1), high) || low < 0 || high < low || high > 5)
             return "--bot-reaction needs MIN,MAX seconds with 0 <= MIN <= MAX <= 5, got '" + v + "'";
         o.bot = true;
         o.botReaction = std::pair{static_cast<float>(low), static_cast<float>(high)};
         return std::nullopt;
     }},
    {"--track-scene", "NAME", "shows this scene of the track catalogue on the home screen and in every run "
                              "(an unknown name lists the catalogue's scenes)",
     Keep<&CommandLine::trackScene>},
    {"--language", "CODE", "shows this language for the run without saving it: EN RU FR DE ES PT SA JP KR CN VN "
                           "(default: the saved choice)",
     [](CommandLine& o, std::string_view, const std::string& v) -> Refusal {
         // Compares the text itself, case included: "FR" is found at index 2, "fr" is refused.
         const auto found = std::find(std::begin(kLanguageCodes), std::end(kLanguageCodes), v);
         if (found == std::end(kLanguageCodes))
             return "--language must be one of EN RU FR DE ES PT SA JP KR CN VN, not '" + v + "'";
         o.language = static_cast<int>(found - std::begin(kLanguageCodes));
         return std::nullopt;
     }},
    {"--frame-stats", "", "for bench/frame_bench: times every frame, drawn off-screen, into the report",
     Switch<&CommandLine::frameStats>},
    {"--draw-every-frame", "", "for bench/frame_bench: headless, draws every frame off-screen as a window does",
     [](CommandLine& o, std::string_view, const std::string&) -> Refusal {
         // Shares its field with --draw-every, so whichever of the two comes later on the line
         // wins.
         o.drawEvery = 1;
         return std::nullopt;
     }},
    {"--draw-every", "N", "for bench/frame_bench: headless, draws frames 0, N, 2N ... off-screen, so that a long "
                          "run holds a window's memory in less time (default: none drawn)",
     [](CommandLine& o, std::string_view, const std::string& v) -> Refusal {
         // Zero is refused because it is the field's default, with which no frame is drawn.
         if (!ReadCount(v, o.drawEvery) || o.drawEvery < 1) return "--draw-every needs a whole number of at least 1, got '" + v + "'";
         return std::nullopt;
     }},
    {"--count-allocations", "", "for bench/frame_bench, in its counting build only: heap allocations of the frames "
                                "in play into the report",
     Switch<&CommandLine::countAllocations>},
    {"--version", "", "prints the version and ends", Switch<&CommandLine::version>},
    {"--help", "", "prints this text and ends (also -h, anywhere on the line)", Switch<&CommandLine::help>},
};

// What the flags say together; a reason when they do not fit.
Refusal CheckTogether(CommandLine& options, bool atFrameGiven) {
    // Being given is what counts, not the value: --frames 0 with --seconds 0 is refused too.
    if (options.frames && options.seconds) return "give either --frames or --seconds, not both";
    // Has to come before any call of FrameBudget, whose cast to long is undefined for a quotient
    // out of range. It also has to wait for the whole line, as --frame-time may follow --seconds.
    // At 1/60 the limit is about 1.67e10 seconds.
    if (options.seconds && std::ceil(*options.seconds / options.frameTime) > kMostFrames)
        return "--seconds is more frames than a run can count at this frame time";
    if (!options.galleryFile.empty()) {
        // The review picture: every model on one off-screen frame.
        if (!options.scene.empty() || !options.screenshotFile.empty() || atFrameGiven)
            return "--gallery takes its own scene, picture and frame";
        options.headless = true;
        options.scene = "gallery";
        options.screenshotFile = options.galleryFile;
        options.screenshotFrame = kGalleryFrame;
        // Frame 2 is the third, so three frames are enough. With --frames 2 only frames 0 and 1
        // run, and the next check refuses that.
        if (!options.frames && !options.seconds) options.frames = kGalleryFrame + 1;
        if (options.FrameBudget() <= kGalleryFrame)
            return "--gallery needs at least " + std::to_string(kGalleryFrame + 1) + " frames";
    }
    if (atFrameGiven && options.screenshotFile.empty()) return "--at-frame needs --screenshot";
    // Still -1 when --at-frame was not given: --screenshot alone then takes frame 0.
    if (!options.screenshotFile.empty() && options.screenshotFrame < 0) options.screenshotFrame = 0;
    // Bounded comes first because a window without a limit has no last frame, though FrameBudget
    // would still answer 600. A headless run of 600 frames ends with frame 599, so --at-frame 600
    // is refused.
    if (!options.screenshotFile.empty() && options.Bounded() && options.screenshotFrame >= options.FrameBudget()) {
        const long budget = options.FrameBudget();
        return "--at-frame " + std::to_string(options.screenshotFrame) + " is past the run's end (" +
               (budget == 0 ? std::string("it runs no frame") : "its frames are 0 to " + std::to_string(budget - 1)) +
               ")";
    }
    return std::nullopt;
}

}  // namespace

// An optional counts once it holds a value, so --frames 0 makes a bounded run of no frames.
bool CommandLine::Bounded() const { return headless || frames || seconds; }

long CommandLine::FrameBudget() const {
    if (frames) return *frames;
    // A begun frame counts as a whole one: 1.2 s at 0.5 s a frame is 2.4, so 3 frames. The 1e-9
    // keeps a quotient that rounding left a hair above a whole number from adding a frame. Zero
    // seconds give 0.
    if (seconds) return static_cast<long>(std::ceil(*seconds / frameTime - 1e-9));
    return kDemoFrames;
}

std::span<const CommandLineFlag> CommandLineFlags() { return kFlags; }

// Expects the arguments without the program's name, as the first entry is already looked up as a
// flag.
std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    // Help wins wherever it stands, whatever else the line holds.
    if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        options.help = true;
        return options;
    }
    bool atFrameGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                       [&](const CommandLineFlag& f) { return f.name == arg; });
        if (flag == std::end(kFlags)) return CommandLineError{"unknown argument '" + arg + "'"};
        std::string value;
        if (!flag->value.empty()) {
            // A following "--" is taken for the next flag, so "--report --bot" is an error and not
            // a file called --bot. A single dash passes, which lets "--seconds -5" reach its own
            // range message.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return CommandLineError{arg + " needs a value"};
            value = args[++i];
            // An unset shell variable ("--screenshot $OUT") must not read as the flag's default.
            if (value.empty()) return CommandLineError{arg + " needs a value, not an empty one"};
        }
        // A repeated flag is applied again, so for those that store a value the last one counts.
        if (auto problem = flag->apply(options, arg, value)) return CommandLineError{*problem};
        atFrameGiven = atFrameGiven || arg == "--at-frame";
    }
    // Comes after the loop, so a bad flag is still reported beside --version, but combinations are
    // not checked.
    if (options.version) return options;
    if (auto problem = CheckTogether(options, atFrameGiven)) return CommandLineError{*problem};
    return options;
}
