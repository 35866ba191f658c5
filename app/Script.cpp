/*
 * Turns the text of a run script into a list of commands sorted by time, and feeds the touch
 * commands to the input. Parse checks each line against the table kShapes, expands swipes and
 * double taps into plain touches, and sorts at the end; Script::RunDue relies on that order. The
 * usage text comes from the same table, so a command added there is both parsed and listed.
 * Commands that are not input are left to the caller, which ApplyToInput tells by returning false.
 */
#include "app/Script.h"

#include "game/runner/HeroTypes.h"

#include "engine/core/TextFile.h"
#include "engine/platform/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Splits at spaces and tabs. The words are views into `line`, so they are valid only while the
// text behind it lives.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave start at its end, which must not become an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A finite number and nothing else: "nan" and "inf" would stall or never run the script.
template <class T>
bool Number(std::string_view text, T& value) {
    // from_chars stops at the first character that does not fit, so the check of `end` is what
    // refuses "1.5s". The other checks refuse a value out of range and one that is not finite.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// One row of the command table: the argument form decides how many words Parse expects and how it
// reads them.
struct CommandShape {
    std::string_view name;
    ScriptCommand::Kind kind;
    enum { None, Point, Word } arguments;
    std::string_view usage;  // its arguments and what it does, for the usage text
};

constexpr CommandShape kShapes[] = {
    {"tap", ScriptCommand::Kind::Tap, CommandShape::Point, "X Y: a finger's tap (480x800 screen, y downwards)"},
    {"press", ScriptCommand::Kind::Press, CommandShape::Point, "X Y: a finger goes down"},
    {"move", ScriptCommand::Kind::Move, CommandShape::Point, "X Y: the finger that is down moves"},
    {"release", ScriptCommand::Kind::Release, CommandShape::Point, "X Y: the finger lifts"},
    {"swipe", ScriptCommand::Kind::Swipe, CommandShape::Word, "left|right|up|down: a finger's swipe"},
    {"doubletap", ScriptCommand::Kind::DoubleTap, CommandShape::None, ": two taps 0.1 s apart"},
    {"back", ScriptCommand::Kind::Back, CommandShape::None, ": the back key"},
    {"click", ScriptCommand::Kind::Click, CommandShape::Word, "NAME: a tap on the middle of that interface object (or a path, Row/Child/NAME)"},
    {"screenshot", ScriptCommand::Kind::Screenshot, CommandShape::Word, "FILE.png: saves the frame's picture"},
    // The runner takes a power-up as if it ran into one (for pictures of the run's overlay).
    {"powerup", ScriptCommand::Kind::PowerUp, CommandShape::Word,
     "KIND: the runner takes that power-up (magnet, jetpack, ...)"},
};

}  // namespace

// Stops at the first bad line and returns its error, with no partial script. An empty text gives a
// script without commands, which is finished from the start.
std::variant<Script, ScriptError> Script::Parse(std::string_view text, std::string_view source) {
    Script script;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        return ScriptError{std::string(source) + ":" + std::to_string(lineNo) + ": " + what};
    };
    while (!text.empty()) {
        // Without a final newline `end` is npos: substr then takes the whole rest, and the removal
        // below empties the text so that the loop ends.
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++lineNo;
        // A '#' cuts the line wherever it stands, even inside a word, so an object or file name
        // cannot contain one.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = Words(line);
        if (words.empty()) continue;
        ScriptCommand command;
        command.line = lineNo;
        // The size test comes first because the others index into the words; it also guarantees
        // the command name in words[2] used below.
        if (words.size() < 3 || words[0] != "at" || !Number(words[1], command.at) || command.at < 0)
            return fail("expected 'at <seconds> <command>' with a finite, non-negative time");
        const auto shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                        [&](const CommandShape& s) { return s.name == words[2]; });
        if (shape == std::end(kShapes)) return fail("unknown command '" + std::string(words[2]) + "'");
        command.kind = shape->kind;
        const std::size_t expected = shape->arguments == CommandShape::Point ? 2 : shape->arguments == CommandShape::Word ? 1 : 0;
        // The three fixed words are "at", the time and the name: "at 2 tap 100 200" has 5 words, 3
        // plus the 2 of a point. Extra words are refused as well as missing ones, which makes
        // words[3] and words[4] valid below.
        if (words.size() != 3 + expected)
            return fail("'" + std::string(words[2]) + "' takes " + std::to_string(expected) + " argument(s)");
        if (shape->arguments == CommandShape::Point) {
            if (!Number(words[3], command.x) || !Number(words[4], command.y))
                return fail("coordinates must be finite numbers");
        } else if (shape->arguments == CommandShape::Word) {
            command.argument = std::string(words[3]);
            if (command.kind == ScriptCommand::Kind::Swipe && command.argument != "left" && command.argument != "right" &&
                command.argument != "up" && command.argument != "down")
                return fail("swipe direction must be left, right, up or down");
            if (command.kind == ScriptCommand::Kind::PowerUp) {
                bool known = false;
                // Tries the name of every value from 0 to endTunner inclusive, so the accepted
                // words are those ToString gives, spelled the same way.
                for (int i = 0; i <= static_cast<int>(TypeItems::endTunner); ++i)
                    known = known || command.argument == ToString(static_cast<TypeItems>(i));
                if (!known) return fail("unknown item kind '" + command.argument + "' (coin, magnet, jetpack, ...)");
            }
        }
        // Done before the sort, because one swipe spreads over several times and another command
        // may fall between its touches.
        ExpandIntoTouches(command, script.commands_);
    }
    // Lines may stand in any order in the file. The sort must be stable: commands with the same
    // time keep their order in the file, so a press stays ahead of a release written after it.
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return script;
}

// Swipes and double taps reach the game as a finger would make them: a press in the middle of
// the screen, a move a frame later, the release a frame after that; two taps 0.1 s apart.
void ExpandIntoTouches(ScriptCommand command, std::vector<ScriptCommand>& out) {
    // 0.02 s against a frame of about 0.0167 s, so at that rate two touches of a swipe do not fall
    // due in the same frame.
    constexpr double kFrame = 1.0 / 50.0;  // more than one frame apart at 60 frames a second
    constexpr float kX = 240.0f, kY = 420.0f, kReach = 140.0f;
    auto touch = [&](ScriptCommand::Kind kind, double at, float x, float y) {
        // Starts from a copy of the command, so each touch keeps the script line it came from.
        ScriptCommand c = command;
        c.kind = kind;
        c.at = at;
        c.x = x;
        c.y = y;
        out.push_back(c);
    };
    if (command.kind == ScriptCommand::Kind::Swipe) {
        float dx = 0.0f, dy = 0.0f;  // reference screen: y grows downwards
        if (command.argument == "left") dx = -kReach;
        else if (command.argument == "right") dx = kReach;
        else if (command.argument == "up") dy = -kReach;
        else dy = kReach;
        // A swipe right at 1.0 s presses at x 240, moves to 310 at 1.02 and 380 at 1.04, and lifts
        // there at 1.06; y stays 420.
        touch(ScriptCommand::Kind::Press, command.at, kX, kY);
        touch(ScriptCommand::Kind::Move, command.at + kFrame, kX + dx * 0.5f, kY + dy * 0.5f);
        touch(ScriptCommand::Kind::Move, command.at + 2 * kFrame, kX + dx, kY + dy);
        touch(ScriptCommand::Kind::Release, command.at + 3 * kFrame, kX + dx, kY + dy);
        return;
    }
    if (command.kind == ScriptCommand::Kind::DoubleTap) {
        touch(ScriptCommand::Kind::Tap, command.at, kX, kY);
        touch(ScriptCommand::Kind::Tap, command.at + 0.1, kX + 2.0f, kY);
        return;
    }
    // Everything else passes through as one command, with its own time and arguments.
    out.push_back(std::move(command));
}

std::string ScriptCommandsUsage() {
    std::string lines;
    for (const CommandShape& shape : kShapes) {
        lines += "  at SECONDS ";
        lines += shape.name;
        // A usage that begins with ':' has no arguments and joins the name directly, as in "back:
        // the back key". Reading front() needs every row to have a usage text.
        if (shape.usage.front() != ':') lines += ' ';
        lines += shape.usage;
        lines += '\n';
    }
    return lines;
}

std::variant<Script, ScriptError> Script::Load(const std::string& path) {
    auto text = engine::ReadTextFile(path);
    // No line has been read yet, so this message carries the path without a line number.
    if (!text) return ScriptError{path + ": cannot be read"};
    return Parse(*text, path);
}

// True means the command has been dealt with. On false the caller has to act itself, as for a
// click, a screenshot or a power-up.
bool ApplyToInput(const ScriptCommand& command, engine::Input& input) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Tap:
            // Both phases are injected in one call, so a tap begins and ends without a frame
            // between them.
            input.InjectTouch(engine::TouchPhase::Began, command.x, command.y);
            input.InjectTouch(engine::TouchPhase::Ended, command.x, command.y);
            return true;
        case Kind::Press: input.InjectTouch(engine::TouchPhase::Began, command.x, command.y); return true;
        case Kind::Move: input.InjectTouch(engine::TouchPhase::Moved, command.x, command.y); return true;
        case Kind::Release: input.InjectTouch(engine::TouchPhase::Ended, command.x, command.y); return true;
        // ExpandIntoTouches has replaced these two in any script from Parse.
        case Kind::Swipe:      // parsed into touches
        case Kind::DoubleTap: return false;
        case Kind::Back: input.InjectBack(); return true;
        case Kind::Click:
        case Kind::Screenshot:
        case Kind::PowerUp: return false;
    }
    return false;
}
