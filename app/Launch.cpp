/*
 * Parses the arguments, answers a bad command line, a help or a version request on the spot, and
 * otherwise hands the options to a GameRun whose result is the exit code.
 */
#include "app/Launch.h"

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/Usage.h"

#include <cstdio>
#include <string>
#include <vector>

int LaunchFromCommandLine(int argc, char** argv) {
    auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::fprintf(stderr, "zorbavel: %s (see --help)\n", error->message.c_str());
        return kExitBadArguments;
    }
    const CommandLine& options = std::get<CommandLine>(parsed);
    // When both are given, help wins.
    if (options.help || options.version) {
        std::fputs((options.help ? UsageText() : VersionText()).c_str(), stdout);
        return kExitOk;
    }
    GameRun run(options);
    return run.Run();
}
