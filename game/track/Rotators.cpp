/*
 * Sets object rotations: two classes add a small turn each fixed step, and the third works out its
 * yaw afresh each frame from the screen size.
 */
#include "game/track/Rotators.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace {
void TurnAboutZ(engine::Transform& transform, float degreesPerSecond) {
    transform.Rotate(engine::Vector3(0.0f, 0.0f, degreesPerSecond * engine::Time::fixedDeltaTime()));
}
}  // namespace

void RotateQuads::FixedUpdate() { TurnAboutZ(transform(), speedRotate); }

void RotateZModels::FixedUpdate() {
    if (startStatus) TurnAboutZ(transform(), speedRotate);
}

void RotateZModels::StartRotate() { startStatus = true; }

// Overwrites the accumulated turn with originAngle, so the next start begins from rest.
void RotateZModels::StopRotate() {
    startStatus = false;
    transform().SetLocalEulerAngles(originAngle);
}

float RotateParticleSpeed::YawFor(int screenWidth, int screenHeight) const {
    // Whole multiples of the height only; a screen not yet sized counts as portrait.
    const int q = screenHeight > 0 ? screenWidth / screenHeight : 0;
    // With numChange 15, a portrait screen (q 0) gives -135 and a 1920 by 1080 one (q 1) about
    // -110. Wider screens would pass -110 and are clamped there.
    const float a = -120.0f - numChange + numChange * static_cast<float>(q) * 1.6666666f;
    return std::clamp(a, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
    const float yaw = YawFor(engine::Screen::width(), engine::Screen::height());
    transform().SetLocalEulerAngles(engine::Vector3(0.0f, yaw, 0.0f));
}
