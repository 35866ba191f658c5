/*
 * Supplies the interface's sprite atlas, either painted by code or decoded from the baked asset.
 * Build paints and packs, and Bake encodes the result for the asset. The two loaders share
 * ReadAsset and Decode and differ in whether a way to fetch the pixels again is handed over. At
 * run time Get goes through Shared, which tries the asset and falls back to Build.
 */
#include "game/content/ui/UiArt.h"

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/ui/SpriteAtlasFile.h"
#include "game/content/ui/UiDraw.h"

#include <stdexcept>

namespace UiArt {

std::shared_ptr<const engine::SpriteAtlas> Build() {
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    uiart::AddBodies(*atlas);
    uiart::AddIcons(*atlas);
    uiart::AddItems(*atlas);
    uiart::AddMissionItems(*atlas);
    uiart::AddFlags(*atlas);
    uiart::AddBoxArt(*atlas);
    // Packing waits until every group has added its sprites.
    atlas->Pack(2048);
    return atlas;
}

std::string Bake() {
    auto bytes = engine::EncodeSpriteAtlas(*Build());
    // Only a sprite name with a space in it gets here: a mistake in the painter's code.
    if (!bytes) throw std::logic_error("the interface atlas has a sprite name an atlas file cannot hold");
    return *bytes;
}

namespace {

// The asset's bytes, or null with the reason in `error`.
std::optional<engine::FileBytes> ReadAsset(std::string* error) {
    const auto file = engine::AssetPaths::Resolve(kAtlasAsset);
    auto bytes = engine::ReadFileBytes(file);
    // `error` is written only on failure and may be null.
    if (!bytes && error) *error = "cannot read " + file.string();
    return bytes;
}

std::shared_ptr<const engine::SpriteAtlas> Decode(std::string_view bytes, std::string* error,
                                                  std::function<bool(std::vector<std::uint8_t>&)> remakePixels = {}) {
    std::string why;
    // An empty remakePixels, as LoadBaked leaves it, gives the decoder no way to fetch the pixels
    // again.
    auto atlas = engine::DecodeSpriteAtlas(bytes, &why, std::move(remakePixels));
    if (!atlas && error) *error = engine::AssetPaths::Resolve(kAtlasAsset).string() + ": " + why;
    return atlas;
}

// The atlas's pixels read from the asset again, for a texture that keeps none.
bool RemakePixels(std::vector<std::uint8_t>& pixels) {
    std::string error;
    const auto bytes = ReadAsset(&error);
    // If the read failed, decoding is skipped and `error` still holds the read's reason for the
    // log.
    if (bytes && engine::DecodeSpriteAtlasPixels(bytes->view(), pixels, &error)) return true;
    engine::Log::Write("ui: the interface atlas cannot be made again: ", error);
    return false;
}

}  // namespace

std::shared_ptr<const engine::SpriteAtlas> LoadBaked(std::string* error) {
    const auto bytes = ReadAsset(error);
    return bytes ? Decode(bytes->view(), error) : nullptr;
}

std::shared_ptr<const engine::SpriteAtlas> LoadBakedPixelsLeft(std::string* error) {
    const auto bytes = ReadAsset(error);
    return bytes ? Decode(bytes->view(), error, RemakePixels) : nullptr;
}

const engine::SpriteAtlas& Shared() {
    // Initialised once, on the first call, even with several threads. The painters run by Build
    // must not call Shared or Get, as that would re-enter this initialisation.
    static const std::shared_ptr<const engine::SpriteAtlas> atlas = [] {
        std::string error;
        if (auto baked = LoadBakedPixelsLeft(&error)) return baked;
        engine::Log::Write("ui: ", error, "; drawing the interface atlas instead");
        return Build();
    }();
    return *atlas;
}

engine::SpritePtr Get(std::string_view name) { return Shared().Find(name); }

}  // namespace UiArt
