#pragma once
// The runner subsystem in a scene: the runner's body and controller, and the follow camera.
// The content dresses the runner afterwards (model, clips, shadow).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>

class CameraController;
class HeroController;

struct RunnerParts {
    engine::GameObject* root = nullptr;
    HeroController* hero = nullptr;
};

// A body with a child collider (scaled for rolling), the ground probe and the controller tuned
// for snappy lanes and jumps. Undressed: the rules run without a model.
RunnerParts CreateRunner(engine::Engine& engine, const std::string& code);

struct RunnerInstall {
    std::string code = "001";
    engine::Vector3 runPoint{0.0f, 7.5f, -13.0f};  // the running view's offset from the runner
    engine::Vector3 runAngle{16.0f, 0.0f, 0.0f};
    // Follow at once (a test track) instead of after the menu animation hands over.
    bool followNow = false;
};

struct InstalledRunner {
    RunnerParts runner;
    CameraController* follow = nullptr;
};

// The runner, published as Modules::mainCharacter, and the follow camera on `camera`.
InstalledRunner InstallRunner(engine::Engine& engine, engine::GameObject& camera, const RunnerInstall& setup);
