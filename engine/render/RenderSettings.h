#pragma once
#include "engine/core/Math.h"

namespace engine {

// Scene-wide lighting and fog. Game code changes fog distances at run time (the balloon).
struct RenderSettings {
    bool fog = true;
    Color fogColor{0.78f, 0.88f, 0.98f, 1.0f};
    float fogStartDistance = 70.0f;
    float fogEndDistance = 130.0f;
    Color ambientSkyColor{0.62f, 0.70f, 0.85f, 1.0f};     // light from above
    Color ambientGroundColor{0.40f, 0.36f, 0.32f, 1.0f};  // light bounced from below
    float ambientIntensity = 1.0f;

    static RenderSettings& Current();
    static void Reset();  // back to the defaults, for a new scene or test
};

}  // namespace engine
