#pragma once
#include "engine/core/Component.h"

// A "+N" that rises from a counter and fades (a count that grew).
class EffectAddPoint : public engine::Behaviour<EffectAddPoint> {
public:
    float lifetime = 0.3f;
    float rise = 36.0f;  // canvas units over the lifetime and the fade after it

    // Shows `value` as "+N" at the origin of `parent` (an interface box) for `lifetime` seconds.
    static void Show(int value, engine::GameObject* parent, float lifetime);

    void Update() override;

private:
    float age_ = 0.0f;
};
