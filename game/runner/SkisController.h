#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

#include <string>

// A board template's shop data: its code, price, description row and sale badge.
class SkisController : public engine::Behaviour<SkisController> {
public:
    std::string idSkis = "001";
    int costSkis = 10000;
    int noteSkis = 0;  // row of the boards' descriptions
    engine::SpritePtr iconSale;
    unsigned HookMask() const override { return 0; }
};
