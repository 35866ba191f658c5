#include "app/Script.h"

#include "engine/core/TextFile.h"
#include "engine/platform/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A finite number and nothing else: "nan" and "inf" would stall or never run the script.
template <class T>
bool Number(std::string_view text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

struct CommandShape {
    std::string_view name;
    ScriptCommand::Kind kind;
    enum { None, Point, Word } arguments;
};

constexpr CommandShape kShapes[] = {
    {"tap", ScriptCommand::Kind::Tap, CommandShape::Point},
    {"press", ScriptCommand::Kind::Press, CommandShape::Point},
    {"move", ScriptCommand::Kind::Move, CommandShape::Point},
    {"release", ScriptCommand::Kind::Release, CommandShape::Point},
    {"swipe", ScriptCommand::Kind::Swipe, CommandShape::Word},
    {"doubletap", ScriptCommand::Kind::DoubleTap, CommandShape::None},
    {"back", ScriptCommand::Kind::Back, CommandShape::None},
    {"click", ScriptCommand::Kind::Click, CommandShape::Word},
    {"screenshot", ScriptCommand::Kind::Screenshot, CommandShape::Word},
};

}  // namespace

std::variant<Script, ScriptError> Script::Parse(std::string_view text, std::string_view source) {
    Script script;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        return ScriptError{std::string(source) + ":" + std::to_string(lineNo) + ": " + what};
    };
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = Words(line);
        if (words.empty()) continue;
        ScriptCommand command;
        command.line = lineNo;
        if (words.size() < 3 || words[0] != "at" || !Number(words[1], command.at) || command.at < 0)
            return fail("expected 'at <seconds> <command>' with a finite, non-negative time");
        const auto shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                        [&](const CommandShape& s) { return s.name == words[2]; });
        if (shape == std::end(kShapes)) return fail("unknown command '" + std::string(words[2]) + "'");
        command.kind = shape->kind;
        const std::size_t expected = shape->arguments == CommandShape::Point ? 2 : shape->arguments == CommandShape::Word ? 1 : 0;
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
        }
        script.commands_.push_back(std::move(command));
    }
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return script;
}

std::variant<Script, ScriptError> Script::Load(const std::string& path) {
    auto text = engine::ReadTextFile(path);
    if (!text) return ScriptError{path + ": cannot be read"};
    return Parse(*text, path);
}

bool ApplyToInput(const ScriptCommand& command, engine::Input& input) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Tap:
            input.InjectTouch(engine::TouchPhase::Began, command.x, command.y);
            input.InjectTouch(engine::TouchPhase::Ended, command.x, command.y);
            return true;
        case Kind::Press: input.InjectTouch(engine::TouchPhase::Began, command.x, command.y); return true;
        case Kind::Move: input.InjectTouch(engine::TouchPhase::Moved, command.x, command.y); return true;
        case Kind::Release: input.InjectTouch(engine::TouchPhase::Ended, command.x, command.y); return true;
        case Kind::Swipe: {
            const auto direction = command.argument == "left"    ? engine::SwipeDirection::Left
                                   : command.argument == "right" ? engine::SwipeDirection::Right
                                   : command.argument == "up"    ? engine::SwipeDirection::Up
                                                                 : engine::SwipeDirection::Down;
            input.InjectSwipe(direction);
            return true;
        }
        case Kind::DoubleTap: input.InjectDoubleTap(); return true;
        case Kind::Back: input.InjectBack(); return true;
        case Kind::Click:
        case Kind::Screenshot: return false;
    }
    return false;
}
