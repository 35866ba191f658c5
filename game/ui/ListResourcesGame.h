#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

// The scene's interface resources, handed to the shared state when the scene wakes: the flag
// and the two fonts of each language, and the icons the run's overlay shows.
class ListResourcesGame : public engine::Behaviour<ListResourcesGame> {
public:
    std::vector<engine::SpritePtr> listIconLang;
    std::vector<std::string> listFontLangA;
    std::vector<std::string> listFontLangB;
    std::vector<engine::SpritePtr> listIconItem;
    std::vector<engine::SpritePtr> listIconBonus;
    engine::SpritePtr iconHeadStart, iconScoreBooster, iconAvatarNull;

    void Awake() override;
    unsigned HookMask() const override { return 0; }
};
