/*
 * Scales the local size per axis and halves it; the absolute value keeps mirrored scales positive.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::WorldShape(const Vector3& scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.halfExtents = glm::abs(size * scale) * 0.5f;
    return shape;
}

}  // namespace engine
