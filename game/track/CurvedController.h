#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/WorldBend.h"

// Lets the horizon's curvature drift: each of the four bend values moves at a random rate
// until it reaches one of its bounds, then picks a new rate.
class CurvedController : public engine::Behaviour<CurvedController> {
public:
    engine::Ref<engine::WorldBend> worldBend;  // taken from this object on start

    float maxXBend = 0.0f, minXBend = 0.0f;
    float maxXBias = 0.0f, minXBias = 0.0f;
    float maxYBend = 0.0f, minYBend = 0.0f;
    float maxYBias = 0.0f, minYBias = 0.0f;

    engine::Vector2 speedXBend{-0.01f, 0.01f};
    engine::Vector2 speedYBend{-0.01f, 0.01f};
    engine::Vector2 speedXBias{-0.01f, 0.01f};
    engine::Vector2 speedYBias{-0.01f, 0.01f};

    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0.0f, valueYBend = 0.0f, valueXBias = 0.0f, valueYBias = 0.0f;

    void Start() override;
    void FixedUpdate() override;
};

