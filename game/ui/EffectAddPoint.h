#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// A "+N" that rises from a counter and fades (a count that grew).
class EffectAddPoint : public engine::Behaviour<EffectAddPoint> {
public:
    float lifetime = 0.3f;
    float rise = 36.0f;  // canvas units over the lifetime and the fade after it

    // Shows `value` as "+N" at the origin of `parent` (an interface box) for `lifetime` seconds.
    static void Show(int value, engine::GameObject* parent, float lifetime);
    // Keeps `count` of them ready under `parent`, so that showing one later makes nothing.
    static void Prepare(engine::GameObject* parent, int count);
    // The kept ones under `parent` in the current language's heading font, their figures
    // rasterised now.
    static void WarmUp(engine::GameObject* parent);

    void Update() override;

private:
    // A hidden one under `parent`: a finished one, or (`spare`, or none finished) a new one.
    static EffectAddPoint& Take(engine::GameObject& parent, bool spare);
    float age_ = 0.0f;
};
