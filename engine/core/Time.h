#pragma once
#include <cstdint>

namespace engine {

// The clocks of the running engine. Scaled time stops at time scale 0; unscaled time
// always follows the real frame times given to the engine.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 1.0f / 60.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    bool inFixedTimeStep = false;
    int targetFrameRate = -1;
};

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedTime();
    // Inside FixedUpdate this is the fixed step, as game code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static std::int64_t frameCount();
    static float realtimeSinceStartup();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // The clocks of the current engine (a default state when none runs).
    static TimeState& State();
};

}  // namespace engine
