#include "game/ui/EffectUpScore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <string>

namespace {
std::string Whole(float value) { return std::to_string(engine::Mathf::RoundToInt(value)); }
}  // namespace

void EffectUpScore::TakeLabel() {
    if (myText_) return;
    myText_ = GetComponent<engine::Text>();
    if (!myText_) return;
    oldColor_ = myText_->color;
    oldSize_ = myText_->fontSize;
}

void EffectUpScore::Start() { TakeLabel(); }

void EffectUpScore::StartEffect(float score) {
    TakeLabel();
    if (mesEffect_ && myText_) {  // the swell of a count cut short is undone first
        myText_->color = oldColor_;
        myText_->fontSize = oldSize_;
    }
    const int steps = std::max(timeEffect, 2);
    timeHalfEffect_ = steps / 2;
    scoreNew_ = score;
    stepScore_ = score / static_cast<float>(steps);
    scoreRun_ = 0.0f;
    runTime_ = 0;
    runUp_ = true;
    mesEffect_ = true;
    if (myText_) myText_->text = Whole(0.0f);
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect_ || !myText_) return;
    scoreRun_ = std::min(scoreRun_ + stepScore_, scoreNew_);
    myText_->text = Whole(scoreRun_);
    if (runTime_ < timeHalfEffect_) {
        ++runTime_;
        const float t = static_cast<float>(runTime_) / static_cast<float>(timeHalfEffect_);
        const float swell = runUp_ ? t : 1.0f - t;
        myText_->color = engine::Color::Lerp(oldColor_, colorEffect, swell);
        myText_->fontSize = static_cast<float>(engine::Mathf::RoundToInt(oldSize_ + addSizeFont * swell));
        return;
    }
    if (runUp_) {
        runUp_ = false;
        runTime_ = 0;
        return;
    }
    mesEffect_ = false;
    myText_->text = Whole(scoreNew_);
    myText_->color = oldColor_;
    myText_->fontSize = static_cast<float>(engine::Mathf::RoundToInt(oldSize_));
}
