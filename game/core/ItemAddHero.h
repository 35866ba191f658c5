#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

// Where a power-up model sits on one character body.
struct SetupItemBody {
    std::string codeBody;
    std::string nameBoneAdd;
    engine::Vector3 localPoint{0.0f};
    engine::Vector3 localAngle{0.0f};  // Euler angles in degrees
    engine::Vector3 localScale{1.0f};
};

// On a power-up model template: its placement per character body.
class ItemAddHero : public engine::Behaviour<ItemAddHero> {
public:
    std::vector<SetupItemBody> setupItem;
};
