#include "game/content/ui/UiArt.h"

#include "game/content/ui/UiDraw.h"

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

const engine::SpriteAtlas& Shared() {
    static const std::shared_ptr<const engine::SpriteAtlas> atlas = Build();
    return *atlas;
}

engine::SpritePtr Get(std::string_view name) { return Shared().Find(name); }

}  // namespace UiArt
