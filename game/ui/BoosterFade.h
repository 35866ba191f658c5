#pragma once
#include "engine/core/Component.h"

// On the row of booster buttons: boosters are offered at the start of a run only, and the row
// must not stand over the lanes for the whole run. After `showSeconds` of running (game time:
// a pause holds the count) it fades out, lets presses through and puts its buttons away. The
// first-run guide waits for the head start, so while the guide runs the row stays.
class BoosterFade : public engine::Behaviour<BoosterFade> {
public:
    float showSeconds = 5.0f;
    float fadeSeconds = 0.5f;

    // Offers the row again from the start (a new run's buttons).
    void Restart();
    bool offered() const { return shown_ < showSeconds + fadeSeconds; }

    void Update() override;

private:
    void Apply();
    float shown_ = 0.0f;
};
