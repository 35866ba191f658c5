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

// Fades and locks a whole branch: its alpha multiplies every graphic below, and with
// blocksRaycasts false nothing below takes presses.
class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    unsigned HookMask() const override { return 0; }
};

// Clips what is drawn below it to its box (scroll views, bars).
class RectMask : public Behaviour<RectMask> {
public:
    unsigned HookMask() const override { return 0; }
};

// Fills its parent, leaving the top `tallScreenInset` canvas units free on screens taller
// than `tallAspect` (height over width) for notches and status bars.
class SafeArea : public Behaviour<SafeArea> {
public:
    float tallAspect = 1.9f;
    float tallScreenInset = 40.0f;
    unsigned HookMask() const override { return 0; }
};

}  // namespace engine
