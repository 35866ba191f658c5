#include "game/track/CurvedController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/core/Modules.h"

namespace {
// One step of a drifting value: a stopped channel draws a new rate (scaled by the game
// speed) and waits a step; a running one moves and stops on reaching a bound.
void StepBendChannel(float& value, bool& running, float& rate, const engine::Vector2& rateRange, float minValue,
                     float maxValue, float speedGame) {
    if (!running) {
        rate = engine::Random::Range(rateRange.x, rateRange.y) * speedGame;
        running = true;
        return;
    }
    value += rate;
    if (value > maxValue) {
        value = maxValue;
        running = false;
    } else if (value < minValue) {
        value = minValue;
        running = false;
    }
}
}  // namespace

void CurvedController::Start() {
    // The flat-world setting switches the curvature off for good.
    if (Modules::curvedWorld == 0) gameObject().SetActive(false);
    worldBend = GetComponent<engine::WorldBend>();
}

void CurvedController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    engine::WorldBend* bend = worldBend.get();
    if (!bend) return;
    const float speed = Modules::speedGame;
    StepBendChannel(bend->xBend, mesRunXBend, valueXBend, speedXBend, minXBend, maxXBend, speed);
    StepBendChannel(bend->yBend, mesRunYBend, valueYBend, speedYBend, minYBend, maxYBend, speed);
    StepBendChannel(bend->xBias, mesRunXBias, valueXBias, speedXBias, minXBias, maxXBias, speed);
    StepBendChannel(bend->yBias, mesRunYBias, valueYBias, speedYBias, minYBias, maxYBias, speed);
}
