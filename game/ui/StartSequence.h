#pragma once
#include "engine/core/Math.h"

class EnemyController;
class HeroController;
namespace engine {
class GameObject;
}

// The walk between the tap to play and the run: the runner, shown at his show point, walks back
// to where he stood while his surprised animation plays, and the pursuer runs to his near point.
class StartSequence {
public:
    void Begin(HeroController& hero, EnemyController* pursuer);
    // One frame of the walk; true once its time is up (the caller then starts the run).
    bool Step(HeroController* hero, engine::GameObject* pursuer, float deltaTime);
    void Stop() { running_ = false; }
    bool running() const { return running_; }
    // Where the runner stood at the tap, and stands again when the run starts.
    engine::Vector3 heroPlace() const { return heroPlace_; }

private:
    static constexpr float kWalkSpeed = 7.5f;
    bool running_ = false;
    float duration_ = 1.0f;
    float elapsed_ = 0.0f;
    engine::Vector3 heroPlace_{0.0f};
    engine::Vector3 pursuerPlace_{0.0f};
};
