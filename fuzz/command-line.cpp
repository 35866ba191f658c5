// The executable's arguments, one per input line, as main() hands them on.
#include "app/CommandLine.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Splits the input into arguments at newlines, parses them once and checks what came out. A
// refusal needs a non-empty one-line message and ends the run there; accepted options are checked
// for ranges, exclusive settings and agreement with the frame budget derived from them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string_view text = fuzz::AsText(data, size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A blank line becomes an empty argument, but a final newline adds none: "a\n\nb\n" gives
        // "a", "" and "b".
        args.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }

    auto parsed = ParseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        fuzz::Check(!error->message.empty() && error->message.find('\n') == std::string::npos,
                    "a refusal is one line");
        return 0;
    }
    const CommandLine& options = std::get<CommandLine>(parsed);
    if (options.help || options.version) return 0;  // nothing else is read
    // A NaN fails both comparisons, so it is caught here too.
    fuzz::Check(options.frameTime > 0.0f && options.frameTime <= 1.0f, "the frame time is in (0, 1]");
    fuzz::Check(!(options.frames && options.seconds), "frames and seconds are never both set");
    if (!options.screenshotFile.empty()) fuzz::Check(options.screenshotFrame >= 0, "a screenshot has its frame");
    // The run loop sizes itself from this.
    const long budget = options.FrameBudget();
    fuzz::Check(budget >= 0, "the frame budget is not negative");
    if (options.frames) fuzz::Check(budget == *options.frames, "--frames is the budget");
    // Frames count from 0, so a budget of 10 allows a screenshot at frame 9 at the latest.
    if (!options.screenshotFile.empty() && options.Bounded())
        fuzz::Check(options.screenshotFrame < budget, "a picture's frame is within the run");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}
