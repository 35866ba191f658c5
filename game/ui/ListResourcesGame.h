#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "game/core/ListChallengeClass.h"
#include "game/core/ListMissionsClass.h"

#include <string>
#include <vector>

// The scene's interface resources, handed to the shared state when the scene wakes: the flag
// and the two fonts of each language, the icons the run's overlay shows, and the mission item
// kinds and challenge letters (icons and track models).
class ListResourcesGame : public engine::Behaviour<ListResourcesGame> {
public:
    std::vector<engine::SpritePtr> listIconLang;
    std::vector<std::string> listFontLangA;
    std::vector<std::string> listFontLangB;
    std::vector<engine::SpritePtr> listIconItem;
    std::vector<engine::SpritePtr> listIconBonus;
    engine::SpritePtr iconHeadStart, iconScoreBooster, iconAvatarNull;
    std::vector<ListMissionsClass> listMissions;
    std::vector<ListChallengeClass> listChallenge;

    void Awake() override;
    unsigned HookMask() const override { return 0; }
};
