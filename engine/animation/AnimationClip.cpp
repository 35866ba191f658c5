/*
 * Turns keyframed curves into poses. Sampling wraps the playing time into the clip once, finds
 * each curve's part by its path below the root, interpolates between the keys around that time and
 * writes the result into the part, either outright or blended by a weight. Interpolation and
 * length fitting both rely on each curve's keys being sorted by time, an order that Key keeps as
 * it inserts.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 TransformCurve::Evaluate(float time) const {
    if (keys.empty()) return Vector3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave only times strictly between the first and last key, so the key found
    // is neither the first nor past the end, and both indices are valid. With keys at 0, 1 and 3,
    // time 2 gives i1 = 2, i0 = 1 and t = 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const std::size_t i1 = static_cast<std::size_t>(next - keys.begin());
    const std::size_t i0 = i1 - 1;
    const Keyframe& k0 = keys[i0];
    const Keyframe& k1 = keys[i1];
    const float span = k1.time - k0.time;
    const float t = span > 0.0f ? (time - k0.time) / span : 1.0f;
    // Catmull-Rom through the neighbours; the ends repeat their own key (flat tangents).
    const Vector3 p0 = i0 > 0 ? keys[i0 - 1].value : k0.value;
    const Vector3 p3 = i1 + 1 < keys.size() ? keys[i1 + 1].value : k1.value;
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * k0.value) + (-p0 + k1.value) * t + (2.0f * p0 - 5.0f * k0.value + 4.0f * k1.value - p3) * t2 +
                   (-p0 + 3.0f * k0.value - 3.0f * k1.value + p3) * t3);
}

AnimationClip& AnimationClip::Key(const std::string& path, CurveProperty property, float time, const Vector3& value) {
    auto curve = std::find_if(curves.begin(), curves.end(),
                              [&](const TransformCurve& c) { return c.path == path && c.property == property; });
    if (curve == curves.end()) {
        curves.push_back({path, property, {}});
        curve = curves.end() - 1;
    }
    // Keys may be added in any order. One added at an existing time goes after it, and between the
    // curve's ends Evaluate then takes the later one at that exact time.
    auto at = std::upper_bound(curve->keys.begin(), curve->keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    curve->keys.insert(at, Keyframe{time, value});
    return *this;
}

void TransformCurve::ApplyTo(Transform& part, float time, float weight) const {
    const Vector3 value = Evaluate(time);
    // Full weight overwrites without reading the part's current value; any lower weight builds on
    // what was written before, so the order of calls matters.
    if (weight >= 1.0f) {
        switch (property) {
            case CurveProperty::LocalPosition: part.localPosition = value; break;
            case CurveProperty::LocalEuler: part.localRotation = Euler(value); break;
            case CurveProperty::LocalScale: part.localScale = value; break;
        }
        return;
    }
    if (weight <= 0.0f) return;
    switch (property) {
        case CurveProperty::LocalPosition: part.localPosition = glm::mix(part.localPosition, value, weight); break;
        case CurveProperty::LocalEuler: part.localRotation = glm::slerp(part.localRotation, Euler(value), weight); break;
        case CurveProperty::LocalScale: part.localScale = glm::mix(part.localScale, value, weight); break;
    }
}

float AnimationClip::WrapTime(float time) const { return WrapTime(time, wrapMode); }

float AnimationClip::WrapTime(float time, WrapMode mode) const {
    // A zero length would make the fmod calls below return NaN.
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop:
            // fmod keeps the sign of its input, so the length is added and wrapped again: with
            // length 2, -0.5 becomes 1.5 and 2 becomes 0.
            return std::fmod(std::fmod(time, length) + length, length);
        case WrapMode::PingPong: {
            // One cycle is there and back: with length 2, time 3 is 1 second into the way back and
            // gives 1.
            float t = std::fmod(std::fabs(time), 2.0f * length);
            return t > length ? 2.0f * length - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return std::clamp(time, 0.0f, length);
    }
    return time;
}

void AnimationClip::Sample(Transform& root, float time) const {
    const float t = WrapTime(time);
    for (const TransformCurve& curve : curves) {
        Transform* part = curve.path.empty() ? &root : root.Find(curve.path);
        if (part) curve.ApplyTo(*part, t);
    }
}

void AnimationClip::FitLengthToKeys() {
    float last = 0.0f;
    for (const TransformCurve& c : curves)
        if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
    // Events count too, so one placed after the last key still lies within the clip.
    for (const AnimationEvent& e : events) last = std::max(last, e.time);
    length = last;
}

}  // namespace engine
