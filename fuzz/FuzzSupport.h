#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// The input as text, as the parsers take it.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A property of the parser that must hold for every input; a broken one is a finding.
void Check(bool holds, const char* what);

// Drops the engine's log lines: every rejected input logs one. ZV_FUZZ_LOG=1 keeps them for a
// replayed finding.
void QuietLog();

// An empty folder of this process, on tmpfs where there is one; removed at exit.
const std::filesystem::path& ScratchFolder();
// Removes everything inside the scratch folder.
void ClearScratch();

}  // namespace fuzz
