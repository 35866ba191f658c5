#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis. `height` is the whole length, caps included; its radius follows
// the larger scale of the two other axes, its height the scale of its own axis. A height below
// twice the radius makes it a sphere.
class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    enum Direction { X = 0, Y = 1, Z = 2 };

    float radius = 0.5f;
    float height = 2.0f;
    int direction = Y;

    ColliderShape WorldShape(const Vector3& scale) const override;
};

}  // namespace engine
