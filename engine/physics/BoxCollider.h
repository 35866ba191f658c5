#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    Vector3 size{1.0f};  // in the object's local space

    ColliderShape WorldShape(const Vector3& scale) const override;
};

}  // namespace engine
