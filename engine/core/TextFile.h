#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole file as bytes; none when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

}  // namespace engine
