#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scoreserver {

inline constexpr std::string_view kServerUsage =
    "usage: zorbavel-score-server --db FILE|postgresql://... [--port N] [--host ADDRESS] [--catalogue DIR] [--config FILE.json]";

struct ServerArguments {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string db;
    std::optional<std::filesystem::path> catalogue;
    std::optional<std::filesystem::path> config;
    bool help = false;
};

// The arguments after the program's name; none with a one-line reason when they are wrong.
std::optional<ServerArguments> ParseServerArguments(const std::vector<std::string>& args, std::string* error);

}  // namespace scoreserver
