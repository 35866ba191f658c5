#pragma once
#include "engine/core/Component.h"
#include "engine/render/Material.h"

// Turns the sky dome slowly with game time; frozen when effects are reduced to the minimum.
class RotateSkyBox : public engine::Behaviour<RotateSkyBox> {
public:
    engine::MaterialPtr myMatSky;
    float speed = 1.0f;  // degrees per second

    void Update() override;
};
