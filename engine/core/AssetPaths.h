#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Where the game's data files (texts, segments, pages) live. The root is, in order: the one set
// with SetAssetRoot, the ZORBAVEL_ASSETS environment variable, "assets" beside the executable's
// working folder, then the source tree's assets folder the build was configured with.
class AssetPaths {
public:
    static std::filesystem::path Root();
    static std::filesystem::path Resolve(std::string_view relative);
    static void SetAssetRoot(std::filesystem::path root);  // empty restores the search
};

}  // namespace engine
