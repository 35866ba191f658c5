#pragma once
// Internal to engine/physics.
#include "engine/core/PhysicsQueries.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cstdint>
#include <vector>

class btCollisionWorld;

namespace engine {
class Collider;
}

namespace engine::physics {

// Rays and sphere overlaps against the world as of its last step, filtered by layer mask
// (each compound child by its own layer) and, when asked, ignoring triggers.
class SceneQueries {
public:
    explicit SceneQueries(btCollisionWorld& world);

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                 bool hitTriggers, RaycastHit& hit, Collider** collider);
    // Appends each collider touching the sphere once.
    void OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask, bool hitTriggers,
                       std::vector<Collider*>& hits);

private:
    // How far a ray from `origin` can meet anything at all.
    float ReachFrom(const Vector3& origin) const;

    btCollisionWorld& world_;
    btSphereShape sphere_{1.0f};
    btCollisionObject probe_;
};

}  // namespace engine::physics
