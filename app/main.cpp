/*
 * Parses the arguments and hands them to a single GameRun, whose result becomes the exit code; a
 * bad command line ends with 2 before any run is constructed.
 */
#include "app/CommandLine.h"
#include "app/GameRun.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    auto parsed = ParseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::fprintf(stderr, "zorbavel: %s (see --help)\n", error->message.c_str());
        return 2;
    }
    GameRun run(std::get<CommandLine>(parsed));
    return run.Run();
}
