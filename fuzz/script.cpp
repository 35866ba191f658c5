// Run scripts given with --script, parsed and then played against the input.
#include "app/Script.h"
#include "engine/platform/Input.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <variant>

// Parses the input as a run script and, if it is accepted, checks the commands' times, line
// numbers and swipe directions. It then plays the whole script into an Input in a single call and
// counts the commands, so one skipped or repeated shows up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    auto parsed = Script::Parse(text, "fuzz.txt");
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        fuzz::Check(error->message.starts_with("fuzz.txt:"), "the message names the file and line");
        return 0;
    }
    Script& script = std::get<Script>(parsed);
    const auto& commands = script.commands();
    // Counting starts at 1 because text without a newline is still one line; "a\nb" gives 2.
    int lines = 1;
    for (char c : text) lines += c == '\n';
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const ScriptCommand& command = commands[i];
        // The comparison is false for NaN, so such a time fails here too.
        fuzz::Check(command.at >= 0.0, "commands start at a time of zero or later");
        fuzz::Check(command.line >= 1 && command.line <= lines, "each command keeps its line");
        if (i > 0) fuzz::Check(commands[i - 1].at <= command.at, "commands are in time order");
        if (command.kind == ScriptCommand::Kind::Swipe)
            fuzz::Check(command.argument == "left" || command.argument == "right" || command.argument == "up" ||
                            command.argument == "down",
                        "swipes have a direction");
    }

    // Played as a run plays it: every command comes due, the input ones reach the input.
    engine::Input input;
    input.SetScreenSize(720, 1200);
    std::size_t ran = 0;
    // The largest finite double serves as the current time, so no finite command time lies beyond
    // it.
    script.RunDue(std::numeric_limits<double>::max(), [&](const ScriptCommand& command) {
        ApplyToInput(command, input);
        ++ran;
        // Each command gets an input frame of its own, although all come due in the same call.
        input.NewFrame();
    });
    fuzz::Check(ran == commands.size() && script.finished(), "every command runs once");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}
