#pragma once
#include "engine/animation/AnimatorController.h"
#include "engine/core/Math.h"

// The main camera's two views and the move between them. The menu view looks at the runner
// three-quarters from the front; "TriPlay" swings it round behind the runner into the run view,
// the state "CameraMenuRun", where the follow camera takes over.
struct CameraView {
    engine::Vector3 position;
    engine::Vector3 euler;  // degrees
};

constexpr CameraView kMenuView{{3.2f, 4.6f, 9.5f}, {13.0f, -163.0f, 0.0f}};
constexpr CameraView kRunView{{0.0f, 7.5f, -13.0f}, {16.0f, 0.0f, 0.0f}};

engine::AnimatorControllerPtr CameraMenuController();
