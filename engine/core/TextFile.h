#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The words of a line of a text file format, separated by one or more spaces.
std::vector<std::string_view> SplitWords(std::string_view line);

// The whole file as bytes; none when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// A whole file in a buffer that is never cleared before the read: an asset of megabytes read
// before the first frame (the interface atlas) costs the read alone.
class FileBytes {
public:
    explicit FileBytes(std::size_t size) : bytes_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}

    std::string_view view() const { return {bytes_.get(), size_}; }
    char* data() { return bytes_.get(); }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_;
};

// The whole file; none when it cannot be read.
std::optional<FileBytes> ReadFileBytes(const std::filesystem::path& file);

}  // namespace engine
