#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Spins its object about its own z axis, every fixed step.
class RotateQuads : public engine::Behaviour<RotateQuads> {
public:
    float speedRotate = 100.0f;  // degrees per second

    void FixedUpdate() override;
};

// A model that spins about its z axis only while asked to (a board in the board list) and
// returns to its resting angle when stopped.
class RotateZModels : public engine::Behaviour<RotateZModels> {
public:
    float speedRotate = 100.0f;  // degrees per second
    bool startStatus = false;
    engine::Vector3 originAngle{0.0f};

    void FixedUpdate() override;
    void StartRotate();
    void StopRotate();
};

// Tilts the speed-line particles to suit the screen's shape: steepest on portrait screens,
// flatter the wider the screen.
class RotateParticleSpeed : public engine::Behaviour<RotateParticleSpeed> {
public:
    float numChange = 15.0f;

    void Update() override;
    // The yaw, in degrees, for a screen of that size.
    float YawFor(int screenWidth, int screenHeight) const;
};
