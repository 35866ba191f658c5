#pragma once
#include "engine/core/Component.h"

namespace engine {

// Curves the whole world away from the camera: every bent vertex is shifted sideways by
// xBend and down by yBend times the square of its distance ahead (scaled down by 1/1000),
// after first offsetting that distance by the biases. Values around ±1 give a gentle bend.
class WorldBend : public Behaviour<WorldBend> {
public:
    float xBend = 0.0f;
    float yBend = 0.0f;
    float xBias = 0.0f;
    float yBias = 0.0f;

    // The active controller, if any; the renderer reads it every frame.
    static WorldBend* Current();
    // Where a world point is drawn, relative to the camera's position and forward axis.
    static Vector3 Apply(const Vector3& worldPoint, const Vector3& cameraPosition, const Vector3& cameraForward,
                         float xBend, float yBend, float xBias, float yBias);
};

}  // namespace engine
