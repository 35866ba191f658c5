#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips what is drawn below it to its box (scroll views, bars).
class RectMask : public Behaviour<RectMask> {
public:
    unsigned HookMask() const override { return 0; }
};

}  // namespace engine
