#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The root of an interface: its box is the screen in canvas units. The canvas keeps the
// reference height (800) and takes the width the screen's shape gives (scale by height), so
// a layout anchored to the edges fits any portrait screen. Higher sortingOrder draws later.
class Canvas : public Behaviour<Canvas> {
public:
    Vector2 referenceResolution{480.0f, 800.0f};
    int sortingOrder = 0;
    unsigned HookMask() const override { return 0; }
};

}  // namespace engine
