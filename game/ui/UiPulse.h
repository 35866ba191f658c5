#pragma once
#include "engine/core/Component.h"

// Breathes its object's scale gently (a call to action such as "Tap to play"), in real time.
class UiPulse : public engine::Behaviour<UiPulse> {
public:
    float amount = 0.06f;  // of the size, either way
    float period = 1.4f;   // seconds

    void Update() override;

private:
    float phase_ = 0.0f;
};
