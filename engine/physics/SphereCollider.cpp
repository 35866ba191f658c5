/*
 * Scales a sphere's radius by its object's largest axis magnitude: radius 0.5 at scale (1, -3, 2)
 * gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

ColliderShape SphereCollider::WorldShape(const Vector3& scale) const {
    const Vector3 s = glm::abs(scale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    return shape;
}

}  // namespace engine
