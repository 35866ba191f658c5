#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Where the game's data files (settings, texts, track, fonts, the server's catalogues) live,
// chosen at run time so that a build, an install and a phone each find their own. The root is,
// in order: the one set with SetAssetRoot (the executable's --assets), the ZORBAVEL_ASSETS
// environment variable, an "assets" folder beside the executable, "../share/zorbavel/assets"
// from the executable's folder (the installed layout, which the build tree copies), and last the
// relative "assets" (the working folder on a desktop, the package's assets on a phone).
class AssetPaths {
public:
    static std::filesystem::path Root();
    static std::filesystem::path Resolve(std::string_view relative);
    static void SetAssetRoot(std::filesystem::path root);  // empty restores the search
};

}  // namespace engine
