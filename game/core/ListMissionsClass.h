#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"

// One kind of mission item: its icon on the HUD and the model placed on the track.
class ListMissionsClass {
public:
    ListMissionsClass() = default;
    ListMissionsClass(engine::SpritePtr iconInput, engine::GameObject* modelInput)
        : icon(std::move(iconInput)), model(modelInput) {}

    engine::SpritePtr icon;
    engine::Ref<engine::GameObject> model;
};
