/*
 * Builds a collider's Bullet shape by placement new inside the slot and raises tiny dimensions to
 * a positive minimum. Update compares the request with params_, destroys the old shape and
 * constructs the next; get() then hands it out.
 */
#include "engine/physics/detail/ShapeSlot.h"

#include "engine/physics/detail/BulletMath.h"

namespace engine::physics {
namespace {
// Bullet's default margin, smaller for thin boxes (the margin lies inside a box's extents).
constexpr float kMargin = 0.04f;
constexpr float kSmallest = 1e-4f;
}  // namespace

// Set owner before this call: only a rebuild passes it on to the shape.
bool ShapeSlot::Update(const ColliderShape& shape) {
    if (shape_ && shape == params_) return false;
    Clear();
    // Kept as requested, before clamping, so a radius of 0 compares equal next time and causes no
    // rebuild.
    params_ = shape;
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 half = glm::max(shape.halfExtents, Vector3(kSmallest));
            auto* box = new (storage_) btBoxShape(ToBt(half));
            // A smallest half extent of 0.02 gives a margin of 0.005; from 0.16 up it stays at
            // 0.04.
            box->setMargin(std::clamp(0.25f * std::min({half.x, half.y, half.z}), kSmallest, kMargin));
            shape_ = box;
            break;
        }
        case ColliderShape::Kind::Sphere:
            shape_ = new (storage_) btSphereShape(std::max(shape.radius, kSmallest));
            break;
        case ColliderShape::Kind::Capsule: {
            const float radius = std::max(shape.radius, kSmallest);
            if (shape.axis == 0) {
                shape_ = new (storage_) btCapsuleShapeX(radius, shape.length);
            } else if (shape.axis == 2) {
                shape_ = new (storage_) btCapsuleShapeZ(radius, shape.length);
            } else {
                shape_ = new (storage_) btCapsuleShape(radius, shape.length);
            }
            break;
        }
    }
    shape_->setUserPointer(owner);
    return true;
}

void ShapeSlot::Clear() {
    if (!shape_) return;
    // Destructor only, no delete: the memory belongs to the slot.
    shape_->~btConvexInternalShape();
    shape_ = nullptr;
}

}  // namespace engine::physics
