/*
 * Counts a label from zero to a score in fixed steps while its colour and size move to a peak and
 * back. StartEffect derives the step amounts from the resting look that Awake captured, and
 * FixedUpdate adds them, then subtracts them. The last step writes the exact score and resting
 * look, which removes rounding drift.
 */
#include "game/ui/EffectUpScore.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <string>

namespace {
std::string Whole(float value) { return std::to_string(engine::Mathf::RoundToInt(value)); }
}  // namespace

engine::Text* EffectUpScore::Label() { return gameObject().GetComponent<engine::Text>(); }

void EffectUpScore::Awake() {
    // The floor of 1 keeps StartEffect from dividing by zero: 10 gives 5, and 1 gives 1 instead of
    // 0.
    timeHalfEffect_ = std::max(timeEffect / 2, 1);
    if (engine::Text* text = Label()) {
        oldColor_ = text->color;
        oldSize_ = text->fontSize;
        captured_ = true;
    }
}

void EffectUpScore::StartEffect(float score) {
    engine::Text* text = Label();
    if (!text) return;
    // A count started before the page woke, or again while one runs, starts from the resting look.
    if (!captured_) Awake();
    if (mesEffect_) {
        text->color = oldColor_;
        text->fontSize = oldSize_;
    }
    scoreNew_ = score;
    // A score of 100 over 10 steps adds 10 each time. Five steps up, one to turn and five down
    // bring the label to 110, and the twelfth sets it to 100.
    stepScore_ = score / static_cast<float>(std::max(timeEffect, 1));
    const float half = static_cast<float>(timeHalfEffect_);
    stepColor_ = {(colorEffect.r - oldColor_.r) / half, (colorEffect.g - oldColor_.g) / half,
                  (colorEffect.b - oldColor_.b) / half, (colorEffect.a - oldColor_.a) / half};
    stepSize_ = addSizeFont / half;
    color_ = oldColor_;
    size_ = oldSize_;
    scoreRun_ = 0.0f;
    runTime_ = 0;
    runUp_ = true;
    mesEffect_ = true;
    text->text = Whole(0.0f);
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect_) return;
    engine::Text* text = Label();
    if (!text) return;
    scoreRun_ += stepScore_;
    text->text = Whole(scoreRun_);
    if (runTime_ < timeHalfEffect_) {
        ++runTime_;
        const float sign = runUp_ ? 1.0f : -1.0f;
        color_ = {color_.r + sign * stepColor_.r, color_.g + sign * stepColor_.g, color_.b + sign * stepColor_.b,
                  color_.a + sign * stepColor_.a};
        size_ += sign * stepSize_;
        text->color = color_;
        text->fontSize = static_cast<float>(engine::Mathf::RoundToInt(size_));
        return;
    }
    // The turning step advances only the number, so the look holds its peak for one extra step.
    if (runUp_) {
        runUp_ = false;
        runTime_ = 0;
        return;
    }
    mesEffect_ = false;
    text->text = Whole(scoreNew_);
    text->color = oldColor_;
    text->fontSize = static_cast<float>(engine::Mathf::RoundToInt(oldSize_));
}
