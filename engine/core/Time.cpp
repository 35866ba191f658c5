/*
 * Gives static access to the clocks of the current engine, looked up anew on each call through
 * State(). Times are kept as doubles and narrowed to float by the plain getters; near 100000
 * seconds a float moves in steps of about 0.008, so long-running timing should use the double
 * variants.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

TimeState& Time::State() {
    // Without an engine, setters write to this shared fallback, and those values do not carry over
    // to an engine started later.
    static TimeState idle;
    Engine* e = Engine::Current();
    return e ? e->time() : idle;
}

float Time::time() { return static_cast<float>(State().time); }
double Time::timeAsDouble() { return State().time; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::deltaTime() {
    const TimeState& s = State();
    return s.inFixedTimeStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return State().smoothDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN steps are ignored, keeping the previous one.
    if (seconds > 0.0f) State().fixedDeltaTime = seconds;
}
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }
std::int64_t Time::frameCount() { return State().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(State().unscaledTime); }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

}  // namespace engine
