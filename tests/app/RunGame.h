#pragma once
// Runs the game's executable (ZV_EXECUTABLE) with arguments, as a player's shell would.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct Outcome {
    int exitCode;
    std::string output;  // standard output and error together
};

// `environment`: a prefix such as "env -u DISPLAY " for the command.
inline Outcome RunGame(const std::string& args, const std::string& environment = "") {
    const std::string command = environment + std::string(ZV_EXECUTABLE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
