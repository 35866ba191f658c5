#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// Counts a label up to a number over `timeEffect` fixed steps while it swells towards
// `colorEffect` and back. The number climbs in even steps and stops at the target: a counter
// never shows more than it is counting to.
class EffectUpScore : public engine::Behaviour<EffectUpScore> {
public:
    int timeEffect = 10;  // fixed steps of the climb
    engine::Color colorEffect{1.0f, 0.92f, 0.016f, 1.0f};
    float addSizeFont = 5.0f;

    void Start() override;
    void FixedUpdate() override;
    // Counts from 0 to `score`; a new start replaces a count on its way.
    void StartEffect(float score);

    bool counting() const { return mesEffect_; }
    float target() const { return scoreNew_; }

private:
    void TakeLabel();

    engine::Ref<engine::Text> myText_;
    engine::Color oldColor_{1, 1, 1, 1};
    float oldSize_ = 20.0f;
    int timeHalfEffect_ = 5;
    int runTime_ = 0;
    bool runUp_ = true;
    bool mesEffect_ = false;
    float scoreNew_ = 0.0f, scoreRun_ = 0.0f, stepScore_ = 0.0f;
};
