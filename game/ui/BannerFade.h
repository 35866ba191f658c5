#pragma once
#include "engine/core/Component.h"
#include "game/core/GameFlowParts.h"

// On a banner or pop-up of the run's overlay: fades its CanvasGroup out and hides it, either
// when its animation says so ("FadeOut") or `hideAfter` seconds after it was shown (Show).
// Real time, so a banner shown just before a pause still goes.
class BannerFade : public engine::Behaviour<BannerFade>, public IBannerFade {
public:
    float hideAfter = 0.0f;  // 0: only the animation ends it
    float fadeSeconds = 0.35f;

    // Shows it again from the start (full alpha, a new wait).
    void Show() override;
    void FadeOut();
    bool fading() const { return fading_; }

    void OnEnable() override;
    void Update() override;

    ZV_METHODS(BannerFade, engine::Component, ZV_METHOD(FadeOut))

private:
    void SetAlpha(float alpha);
    float shown_ = 0.0f;
    float fade_ = 0.0f;
    bool fading_ = false;
};
