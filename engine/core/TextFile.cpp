#include "engine/core/TextFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    // A folder opens as an empty stream on Linux; it is no text file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // One read into a string of the file's size: assets of megabytes (the interface atlas) are
    // read before the first frame, and a stream that grows would copy them several times.
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec) {
        std::string text(static_cast<std::size_t>(size), '\0');
        if (in.read(text.data(), static_cast<std::streamsize>(text.size())) && in.peek() == std::ifstream::traits_type::eof())
            return text;
        in.clear();
        in.seekg(0);
    }
    // Its size changed under us, or the system cannot say it: read what is there.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<FileBytes> ReadFileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        FileBytes bytes(static_cast<std::size_t>(size));
        if (in.read(bytes.data(), static_cast<std::streamsize>(size)) && in.peek() == std::ifstream::traits_type::eof())
            return bytes;
    }
    // Its size changed under us, or the system cannot say it: the slower read copes.
    auto text = ReadTextFile(file);
    if (!text) return std::nullopt;
    FileBytes bytes(text->size());
    std::memcpy(bytes.data(), text->data(), text->size());
    return bytes;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find(' '), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

}  // namespace engine
