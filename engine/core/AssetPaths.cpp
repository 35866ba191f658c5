/*
 * Picks the asset folder from the first source that gives one and joins relative names onto it.
 * The override and the environment are read again on each call, while the search beside the
 * executable runs once and its result is kept, even an empty one.
 */
#include "engine/core/AssetPaths.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {
std::filesystem::path& Override() {
    static std::filesystem::path root;
    return root;
}

// Beside the running program, where a platform can say where that is.
std::filesystem::path BesideExecutable() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    for (const char* relative : {"assets", "../share/zorbavel/assets"}) {
        // Folds the "..", so /usr/bin gives /usr/share/zorbavel/assets.
        const std::filesystem::path candidate = (program.parent_path() / relative).lexically_normal();
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return {};
}
}  // namespace

std::filesystem::path AssetPaths::Root() {
    if (!Override().empty()) return Override();
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("ZORBAVEL_ASSETS"); env && *env) return env;
    static const std::filesystem::path beside = BesideExecutable();
    if (!beside.empty()) return beside;
    return "assets";
}

std::filesystem::path AssetPaths::Resolve(std::string_view relative) {
    return Root() / std::filesystem::path(relative);
}

void AssetPaths::SetAssetRoot(std::filesystem::path root) { Override() = std::move(root); }

}  // namespace engine
