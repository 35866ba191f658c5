#pragma once
// Internal to engine/physics.
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cstddef>

namespace engine::physics {

// Holds one collider's Bullet shape in place: a change of dimensions rebuilds it in the same
// storage, so resizing a collider every step never touches the heap and every pointer to the
// shape stays valid.
class ShapeSlot {
public:
    ShapeSlot() = default;
    ShapeSlot(const ShapeSlot&) = delete;
    ShapeSlot& operator=(const ShapeSlot&) = delete;
    ~ShapeSlot() { Clear(); }

    // Builds the shape unless it already has these dimensions; true when it was rebuilt.
    bool Update(const ColliderShape& shape);
    btConvexInternalShape* get() const { return shape_; }
    const ColliderShape& params() const { return params_; }

    void* owner = nullptr;  // given to the shape as its user pointer

private:
    void Clear();

    static constexpr std::size_t kSize =
        std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape), sizeof(btCapsuleShapeX),
                  sizeof(btCapsuleShapeZ)});
    alignas(16) std::byte storage_[kSize];
    btConvexInternalShape* shape_ = nullptr;
    ColliderShape params_;
};

}  // namespace engine::physics
