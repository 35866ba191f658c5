/*
 * Scalar and vector helpers for rounding, interpolation and smoothing, plus conversion between
 * Euler angles in degrees and quaternions. The functions keep no state: SmoothDamp stores its
 * velocity in the caller's variable, which must be passed back on the next call. The overloads
 * without a time step read Time::deltaTime. Euler and EulerAngles must agree on one rotation
 * order.
 */
#include "engine/core/Math.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace Mathf {

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2 (floor -3 is odd, so
// one is added).
double RoundHalfEven(double value) {
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff > 0.5) return floor + 1.0;
    if (diff < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

namespace {

// Casting NaN or an out-of-range double to int is undefined, so those cases are settled before the
// cast.
int SaturatedInt(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483647.0) return std::numeric_limits<int>::max();
    if (whole <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

}  // namespace

int RoundToInt(float value) { return SaturatedInt(RoundHalfEven(value)); }
float Round(float value) { return static_cast<float>(RoundHalfEven(value)); }
int CeilToInt(float value) { return SaturatedInt(std::ceil(value)); }
int FloorToInt(float value) { return SaturatedInt(std::floor(value)); }

float Clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
int Clamp(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    // Equal ends give 0 instead of a division by zero. Reversed ends work: a = 10, b = 0, value =
    // 2.5 gives -7.5 / -10 = 0.75.
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

float MoveTowards(float current, float target, float maxDelta) {
    // The last step lands on the target exactly. With maxDelta 3, going from 2 to 10 gives 5, and
    // from 9 gives 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger magnitude, about 0.001 at 1000; the epsilon term keeps
    // it from shrinking to zero for values near zero.
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8);
}

// Steps a critically damped spring towards the target, with a rational approximation of e^-x for
// the decay.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Caps the distance worked on, which limits speed. With maxSpeed 10 and smoothTime 0.5 the cap
    // is 5, so moving from 0 to 100 aims at 5 for this step; originalTarget keeps 100 for the
    // overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Reaching past the target is cut off at the target. Landing on it exactly stops there
    // too: a velocity kept from that frame would carry the next one past it.
    if (output == originalTarget || (originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // The numerator is zero here, so the velocity is reset; the test on deltaTime avoids 0 /
        // 0.
        currentVelocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, Time::deltaTime());
}

}  // namespace Mathf

namespace Vec3 {

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters when maxDistance is negative, which moves away from the target:
    // without it, equal points would divide by zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float length = glm::length(change);
    // Scales the whole vector instead of each axis, so the cap does not bend the direction of
    // travel.
    if (length > maxChange) change = change / length * maxChange;
    Vector3 clampedTarget = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;
    // A positive dot product means the output lies beyond the target as seen from the start, the
    // vector form of the scalar overshoot test.
    if (output == originalTarget || glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : Vector3(0.0f);
    }
    return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity,
                      Time::deltaTime());
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

}  // namespace Vec3

Quaternion Euler(const Vector3& degrees) {
    Vector3 r = degrees * Mathf::Deg2Rad;
    Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    // Applied to a vector, this turns about Z first, then X, then Y. EulerAngles depends on this
    // order.
    return qy * qx * qz;
}

Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

Vector3 EulerAngles(const Quaternion& q) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sinX = -m[2][1];
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    // asin loses precision next to +-1 (a 90 degree pitch read back as 89.98); the
    // cosine from the other entries of the column keeps it, and keeps yaw and roll
    // separable until the pitch is within a hair of vertical.
    float cosX = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    float x = std::atan2(sinX, cosX);
    float y, z;
    if (cosX > 1e-4f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near vertical pitch, yaw and roll turn about the same axis and cannot be told apart, so
        // yaw takes the combined turn. Pitch 90, yaw 30, roll 10 reads back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Brings angles into 0 up to 360, so -90 becomes 270. Values within rounding of a full turn
    // become 0, so a tiny negative angle does not read as almost 360.
    auto wrap = [](float radians) {
        float deg = radians * Mathf::Rad2Deg;
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        if (deg >= 359.9999f) deg = 0.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

}  // namespace engine
