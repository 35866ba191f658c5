#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

// Counts a label up to a number over `timeEffect` fixed steps, the label swelling towards
// `colorEffect` and `addSizeFont` larger in the first half and back in the second; the number
// overshoots a little and lands on the exact value at the last step.
class EffectUpScore : public engine::Behaviour<EffectUpScore> {
public:
    int timeEffect = 10;
    engine::Color colorEffect{1.0f, 0.92f, 0.016f, 1.0f};
    float addSizeFont = 5.0f;

    void Awake() override;
    void FixedUpdate() override;
    void StartEffect(float score);
    bool running() const { return mesEffect_; }

private:
    engine::Text* Label();
    int timeHalfEffect_ = 5;
    int runTime_ = 0;
    bool mesEffect_ = false;
    bool runUp_ = true;
    bool captured_ = false;
    engine::Color oldColor_{1.0f, 1.0f, 1.0f, 1.0f};
    float oldSize_ = 20.0f;
    float size_ = 20.0f;
    float stepScore_ = 0.0f, stepSize_ = 0.0f, scoreNew_ = 0.0f, scoreRun_ = 0.0f;
    engine::Color color_{}, stepColor_{};
};
