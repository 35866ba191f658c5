/*
 * Derives a capsule's world radius and core length from its local fields and the object's scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

ColliderShape CapsuleCollider::WorldShape(const Vector3& scale) const {
    const Vector3 s = glm::abs(scale);
    const int axis = std::clamp(direction, 0, 2);
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = axis;
    shape.radius = std::abs(radius) * across;
    // Radius 0.5 and height 0.8 at scale 1 would give -0.2, which becomes 0, a sphere.
    shape.length = std::max(0.0f, std::abs(height) * s[axis] - 2.0f * shape.radius);
    return shape;
}

}  // namespace engine
