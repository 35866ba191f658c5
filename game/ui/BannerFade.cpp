/*
 * Runs a wait and then a fade on unscaled time, ending by deactivating its own object; enabling it
 * again goes through Show, which resets both timers.
 */
#include "game/ui/BannerFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

void BannerFade::OnEnable() { Show(); }

void BannerFade::Show() {
    shown_ = 0.0f;
    fade_ = 0.0f;
    fading_ = false;
    SetAlpha(1.0f);
}

void BannerFade::FadeOut() {
    // A repeated call must not restart a fade already running.
    if (fading_) return;
    fading_ = true;
    fade_ = 0.0f;
}

void BannerFade::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (!fading_) {
        shown_ += dt;
        if (hideAfter > 0.0f && shown_ >= hideAfter) FadeOut();
        return;
    }
    fade_ += dt;
    // The floor avoids dividing by zero when fadeSeconds is 0.
    SetAlpha(std::max(0.0f, 1.0f - fade_ / std::max(fadeSeconds, 1e-3f)));
    if (fade_ >= fadeSeconds) {
        fading_ = false;
        gameObject().SetActive(false);
    }
}

void BannerFade::SetAlpha(float alpha) {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}
