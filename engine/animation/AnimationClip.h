#pragma once
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;

enum class WrapMode : std::uint8_t { Once, Loop, PingPong, ClampForever };

enum class CurveProperty : std::uint8_t { LocalPosition, LocalEuler, LocalScale };

struct Keyframe {
    float time = 0.0f;
    Vector3 value{0.0f};
};

// One animated property of one part, found by its path below the animated object
// ("Hips/Spine/ArmL"; empty is the object itself). Values between keys are eased with a
// smooth (Catmull-Rom) curve; Euler angles are in degrees and interpolated per axis.
struct TransformCurve {
    std::string path;
    CurveProperty property = CurveProperty::LocalEuler;
    std::vector<Keyframe> keys;  // sorted by time

    Vector3 Evaluate(float time) const;
    // Writes the value at `time` into `part`; a weight below 1 moves the part's current value
    // only that far towards it (positions and scales linearly, rotations along the arc).
    void ApplyTo(Transform& part, float time, float weight = 1.0f) const;
};

// A call made when playback passes a time of the clip ("SendMessage" to the animated object).
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    float floatParameter = 0.0f;
};

// Keyframed motion of a jointed model: data only; players sample it.
class AnimationClip {
public:
    std::string name;
    float length = 1.0f;
    WrapMode wrapMode = WrapMode::Loop;
    std::vector<TransformCurve> curves;
    std::vector<AnimationEvent> events;

    // Adds or extends the curve for (path, property) with a key.
    AnimationClip& Key(const std::string& path, CurveProperty property, float time, const Vector3& value);
    // Clip time for a playing time, after the clip's wrap mode or another one.
    float WrapTime(float time) const;
    float WrapTime(float time, WrapMode mode) const;
    // Poses `root`'s parts at clip time `time` (wrapped). Parts missing from the model are skipped.
    void Sample(Transform& root, float time) const;
    // Length from the last key when not set by hand.
    void FitLengthToKeys();
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
