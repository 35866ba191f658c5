#include "engine/core/TextFile.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    // A folder opens as an empty stream on Linux; it is no text file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
