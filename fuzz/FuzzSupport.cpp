/*
 * Provides a property check that aborts, a switch that silences the engine's log and a scratch
 * folder made on first use. Clearing and removal both reach the folder through ScratchFolder, so
 * they act on the same path.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    // Aborting raises a signal, which a fuzzer records as a crash for the current input.
    std::abort();
}

void QuietLog() {
    const char* keep = std::getenv("ZV_FUZZ_LOG");
    if (keep && *keep && *keep != '0') return;
    engine::Log::SetSink([](std::string_view) {});
}

namespace {

std::filesystem::path MakeScratch() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || access(base.c_str(), W_OK) != 0)
        base = std::filesystem::temp_directory_path();
    // mkdtemp writes the chosen name over the X's, so it needs a string of its own to change.
    std::string pattern = (base / "zv-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

}  // namespace

static void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchFolder(), ec);
}

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = MakeScratch();
    // Registered after the path itself, so it runs while the path still exists.
    [[maybe_unused]] static const bool removedAtExit = (std::atexit(RemoveScratch), true);
    return folder;
}

void ClearScratch() {
    std::error_code ec;
    // Only the contents go; the path already handed out stays usable.
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace fuzz
