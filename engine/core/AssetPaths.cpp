/*
 * Finds the folder that asset paths are joined to, working it out afresh on each call, so a
 * changed override, environment variable or working folder takes effect at once.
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
}  // namespace

std::filesystem::path AssetPaths::Root() {
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv("ZORBAVEL_ASSETS"); env && *env) return env;
    // With an error_code a failed lookup counts as false instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory("assets/text", ec)) return "assets";
#ifdef ZV_ASSET_DIR
    return ZV_ASSET_DIR;
#else
    return "assets";
#endif
}

std::filesystem::path AssetPaths::Resolve(std::string_view relative) {
    return Root() / std::filesystem::path(relative);
}

void AssetPaths::SetAssetRoot(std::filesystem::path root) { Override() = std::move(root); }

}  // namespace engine
