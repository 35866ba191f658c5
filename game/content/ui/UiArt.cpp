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
    atlas->Pack(2048);
    return atlas;
}

std::string Bake() {
    auto bytes = engine::EncodeSpriteAtlas(*Build());
    // Only a sprite name with a space in it gets here: a mistake in the painter's code.
    if (!bytes) throw std::logic_error("the interface atlas has a sprite name an atlas file cannot hold");
    return *bytes;
}

std::shared_ptr<const engine::SpriteAtlas> LoadBaked(std::string* error) {
    const auto file = engine::AssetPaths::Resolve(kAtlasAsset);
    const auto bytes = engine::ReadFileBytes(file);
    if (!bytes) {
        if (error) *error = "cannot read " + file.string();
        return nullptr;
    }
    std::string why;
    auto atlas = engine::DecodeSpriteAtlas(bytes->view(), &why);
    if (!atlas && error) *error = file.string() + ": " + why;
    return atlas;
}

const engine::SpriteAtlas& Shared() {
    static const std::shared_ptr<const engine::SpriteAtlas> atlas = [] {
        std::string error;
        if (auto baked = LoadBaked(&error)) return baked;
        engine::Log::Write("ui: ", error, "; drawing the interface atlas instead");
        return Build();
    }();
    return *atlas;
}

engine::SpritePtr Get(std::string_view name) { return Shared().Find(name); }

}  // namespace UiArt
