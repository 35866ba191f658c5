#pragma once
#include "engine/core/Component.h"

namespace engine {

// Fills its parent, leaving the top `tallScreenInset` canvas units free on screens taller
// than `tallAspect` (height over width) for notches and status bars.
class SafeArea : public Behaviour<SafeArea> {
public:
    float tallAspect = 1.9f;
    float tallScreenInset = 40.0f;
    unsigned HookMask() const override { return 0; }
};

}  // namespace engine
