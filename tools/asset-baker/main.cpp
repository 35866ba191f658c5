// Writes the assets that the game would otherwise make by code at start-up, into the asset folder
// it is given (the source's assets/, where they are committed):
//   zorbavel-asset-baker ASSETS_DIR
// Run it after changing what they are made from; the suite's asset tests say when.
#include "game/content/sounds/SoundLibrary.h"
#include "game/content/ui/UiArt.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

bool Write(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "zorbavel-asset-baker: cannot write %s\n", partial.string().c_str());
            return false;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::fprintf(stderr, "zorbavel-asset-baker: cannot replace %s: %s\n", file.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    std::printf("%s: %zu bytes\n", file.string().c_str(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]).empty()) {
        std::fprintf(stderr, "usage: zorbavel-asset-baker ASSETS_DIR\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) {
        std::fprintf(stderr, "zorbavel-asset-baker: '%s' is no folder\n", argv[1]);
        return 2;
    }
    const bool atlas = Write(assets / UiArt::kAtlasAsset, UiArt::Bake());
    const bool sounds = Write(assets / sound::kSoundAsset, sound::BakeSounds());
    return atlas && sounds ? 0 : 1;
}
