#pragma once
#include "engine/core/Component.h"

// Hides its object when an animation event (or a button) says so.
class DisableMe : public engine::Behaviour<DisableMe> {
public:
    void DisableObjects();

    unsigned HookMask() const override { return 0; }
    ZV_METHODS(DisableMe, engine::Component, ZV_METHOD(DisableObjects))
};
