#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere stays a sphere: its radius follows the largest axis of its object's scale.
class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    float radius = 0.5f;

    ColliderShape WorldShape(const Vector3& scale) const override;
};

}  // namespace engine
