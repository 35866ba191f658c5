/*
 * Advances a wrapped phase each frame and overwrites the scale with a sine around 1, by default
 * 0.94 to 1.06.
 */
#include "game/ui/UiPulse.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

void UiPulse::Update() {
    phase_ = std::fmod(phase_ + engine::Time::unscaledDeltaTime() / period, 1.0f);
    const float s = 1.0f + amount * std::sin(phase_ * 6.2831853f);
    transform().localScale = {s, s, 1.0f};
}
