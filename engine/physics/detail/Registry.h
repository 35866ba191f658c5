#pragma once
// Internal to engine/physics.
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ColliderSlots.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics {

// The colliders and bodies in the world, and where each collider lives in Bullet: as a child of
// its body's compound, or as an object of its own (static colliders, and every trigger).
//
// A collider that leaves keeps its proxy, switched off, until the component itself goes; the lists
// and Bullet's have room for every proxy kept, so colliders of pooled objects leave and come back
// in any combination without allocating.
class Registry {
public:
    Registry(BulletWorld& bullet, const LayerCollisionMatrix& matrix);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // The component goes: its proxy is handed to the next new collider.
    void Forget(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    // Places the collider again after its body, parent or trigger flag changed.
    void Rehome(ColliderProxy& c);
    // After its object's layer changed: its pairs are chosen again.
    void Relayer(ColliderProxy& c);
    // After the layer matrix changed: every pair is chosen again.
    void RefilterAll();
    void SetGravity(const btVector3& gravity);

    const std::vector<std::unique_ptr<ColliderProxy>>& colliders() const { return colliders_; }
    const std::vector<std::unique_ptr<BodyProxy>>& bodies() const { return bodies_; }
    const ColliderSlots& slots() const { return slots_; }

private:
    BodyProxy* FindBody(const Collider& collider) const;
    void Attach(ColliderProxy& c);
    void Detach(ColliderProxy& c);
    void AddChild(BodyProxy& b, ColliderProxy& c);
    void RemoveChild(ColliderProxy& c);
    void InsertObject(ColliderProxy& c);
    void RemoveObject(ColliderProxy& c);
    // After a compound changed: bounds, mass and the body's pairs.
    void Reinsert(BodyProxy& b);
    // Starts the proxy afresh for a new stay in the world, as a new one would start.
    void Renew(ColliderProxy& c, Collider& collider);
    // Room in every list for one more proxy kept.
    void MakeRoom();

    BulletWorld& bullet_;
    const LayerCollisionMatrix& matrix_;
    btVector3 gravity_;
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;       // in the world
    std::vector<std::unique_ptr<ColliderProxy>> restingColliders_;  // out of it, kept for their colliders
    std::vector<std::unique_ptr<ColliderProxy>> spareColliders_;  // their colliders gone, kept for reuse
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    ColliderSlots slots_;
    std::uint32_t lastSerial_ = 0;
};

}  // namespace engine::physics
