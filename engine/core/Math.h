#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    // Component-wise, t clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

namespace Mathf {
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);
// The integer conversions saturate at the int range and give 0 for NaN: a huge score or timer
// never turns into a meaningless (undefined) integer.
int RoundToInt(float value);
float Round(float value);
int CeilToInt(float value);
int FloorToInt(float value);

float Clamp(float value, float lo, float hi);
int Clamp(int value, int lo, int hi);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);

// Critically damped spring towards target; never overshoots it.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);
}  // namespace Mathf

namespace Vec3 {
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime);
float Distance(const Vector3& a, const Vector3& b);
}  // namespace Vec3

// Euler angles in degrees, applied as roll (z), then pitch (x), then yaw (y).
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
Vector3 EulerAngles(const Quaternion& q);  // each angle in [0, 360)

}  // namespace engine
