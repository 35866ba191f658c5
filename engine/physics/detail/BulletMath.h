#pragma once
// Internal to engine/physics: conversions between the engine's maths and Bullet's.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <LinearMath/btTransform.h>

namespace engine::physics {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Position, rotation and scale of an object, in the world or relative to an ancestor.
struct Pose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    friend bool operator==(const Pose&, const Pose&) = default;
};

// The pose of `t` in the space of `ancestor` (the world when null), in one walk up the
// hierarchy; the same values as Transform::position(), rotation() and lossyScale().
inline Pose PoseIn(const Transform& t, const Transform* ancestor = nullptr) {
    if (&t == ancestor) return Pose{};
    Pose p{t.localPosition, t.localRotation, t.localScale};
    for (const Transform* a = t.parent(); a && a != ancestor; a = a->parent()) {
        p.position = a->localPosition + a->localRotation * (a->localScale * p.position);
        p.rotation = a->localRotation * p.rotation;
        p.scale = a->localScale * p.scale;
    }
    return p;
}

inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine::physics
