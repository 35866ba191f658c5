#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Input;
}

// One line of a run script: "at <seconds> <command> [arguments]".
struct ScriptCommand {
    enum class Kind { Tap, Press, Move, Release, Swipe, DoubleTap, Back, Click, Screenshot, PowerUp };
    double at = 0.0;
    Kind kind = Kind::Tap;
    float x = 0.0f, y = 0.0f;  // reference-screen coordinates
    std::string argument;     // swipe direction, object name or file
    int line = 0;
};

struct ScriptError {
    std::string message;  // "<file>:<line>: ..."
};

// A parsed run script, played against game time.
class Script {
public:
    static std::variant<Script, ScriptError> Parse(std::string_view text, std::string_view source);
    static std::variant<Script, ScriptError> Load(const std::string& path);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // Commands due by `time` that have not run yet, in order.
    template <class F>
    void RunDue(double time, F&& run) {
        while (next_ < commands_.size() && commands_[next_].at <= time + 1e-9) run(commands_[next_++]);
    }
    bool finished() const { return next_ >= commands_.size(); }
    // The commands the run never reached.
    std::span<const ScriptCommand> notRun() const { return std::span(commands_).subspan(next_); }

private:
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
};

// One line per command a script may give ("  at SECONDS tap X Y: ..."), for the usage text.
std::string ScriptCommandsUsage();

// Appends `command`, swipes and double taps turned into the touches of a finger.
void ExpandIntoTouches(ScriptCommand command, std::vector<ScriptCommand>& out);

// The input part of a command (touches, swipes, taps, back); false for the others.
bool ApplyToInput(const ScriptCommand& command, engine::Input& input);
