#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

// While the runner rises on the balloon, pulls the fog in and fades the city backdrop so
// that the world below seems to drop away.
class ChangeHeightFog : public engine::Behaviour<ChangeHeightFog> {
public:
    float maxHeight = 50.0f;
    engine::Vector2 fogOrigin{70.0f, 130.0f};  // fog start and end on the ground
    engine::Vector2 fogMinValue{0.0f, 30.0f};  // nearest they come at full height
    engine::MaterialPtr matBGFakeCity;
    engine::Color colorOrigin{1.0f, 1.0f, 1.0f, 1.0f};

    void FixedUpdate() override;
    void ResetValue();
};
