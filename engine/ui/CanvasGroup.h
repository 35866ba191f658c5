#pragma once
#include "engine/core/Component.h"

namespace engine {

// Fades and locks a whole branch: its alpha multiplies every graphic below, and with
// blocksRaycasts false nothing below takes presses.
class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    unsigned HookMask() const override { return 0; }
};

}  // namespace engine
