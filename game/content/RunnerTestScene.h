#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/runner/RunnerCommands.h"

// A small track built in code for the runner's rules: flat ground, an obstacle in a lane, a
// ramp to run onto, a side wall, a gap and a roof. The runner starts in lane 0, running.
constexpr const char* kRunnerTestScene = "runner-test";

// Moves its object towards the runner at the game's speed while the run goes on (play or the
// bonus road), stopped while the world stops. After a crash it slides the track back a little,
// one fixed step per frame, as the streamed track does, and then holds still.
class TestTrackMover : public engine::Behaviour<TestTrackMover> {
public:
    float speed = 30.0f;         // units per second at game speed 1
    float distanEffect = 3.0f;   // length of the crash slide
    float speedEffect = 0.25f;   // crash slide step per frame
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    float pointFirst_ = 0.0f;
};

// The player's fingers (or a script's) and the desktop keys drive the runner, through the same
// recogniser and commands as the main page's touch surface.
class RunnerSwipeInput : public engine::Behaviour<RunnerSwipeInput> {
public:
    void Update() override;

private:
    SwipeRecogniser gestures_;
};

void BuildRunnerTestScene(engine::Engine& engine);

namespace engine {
class GameObject;
}
class BarrierInformation;

// A static block of the test track: pivot at its centre, its scale is its size (the contact
// rules read obstacle heights from the scale).
engine::GameObject* AddTestBlock(engine::GameObject* track, const char* name, const engine::Vector3& center,
                                 const engine::Vector3& size, const char* layer);
// The same block made an obstacle.
BarrierInformation* AddTestObstacle(engine::GameObject* track, const char* name, const engine::Vector3& center,
                                    const engine::Vector3& size);

// Puts the game in a run on the test track: state play, no guide, the runner restarted.
class TestRunStart : public engine::Behaviour<TestRunStart> {
public:
    void Start() override;
};
