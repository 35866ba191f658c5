#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

// One kind of mission item: its icon on the HUD and the model placed on the track.
class ListMissionsClass {
public:
    ListMissionsClass() = default;
    ListMissionsClass(engine::TexturePtr iconInput, engine::GameObject* modelInput)
        : icon(std::move(iconInput)), model(modelInput) {}

    engine::TexturePtr icon;
    engine::Ref<engine::GameObject> model;
};
