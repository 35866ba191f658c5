#pragma once
// Internal to engine/physics: the world's side of a registered collider.
#include "engine/physics/Collider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeSlot.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>

namespace engine::physics {

struct BodyProxy;

// Tags in btCollisionObject::getUserIndex(); the user pointer is the proxy.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

struct ColliderProxy {
    ColliderProxy(Collider& c, std::uint32_t slotIndex, std::uint32_t registration)
        : collider(&c), slot(slotIndex), serial(registration) {
        shape.owner = this;
        object.setUserPointer(this);
        object.setUserIndex(kColliderTag);
    }
    ColliderProxy(const ColliderProxy&) = delete;
    ColliderProxy& operator=(const ColliderProxy&) = delete;

    bool inCompound() const { return childIndex >= 0; }
    GameObject& gameObject() const { return collider->gameObject(); }

    // Reads the collider's settings for an object at `pose` in the frame it lives in (the world,
    // or its body's object whose own scale is `frameScale`); true when anything changed.
    bool Observe(const Pose& pose, const Vector3& frameScale) {
        const Vector3 c = collider->center;
        const ColliderShape s = collider->WorldShape(frameScale * pose.scale);
        if (pose == source && c == center && frameScale == sourceFrameScale && s == shape.params() && shape.get()) {
            return false;
        }
        source = pose;
        center = c;
        sourceFrameScale = frameScale;
        shape.Update(s);
        return true;
    }
    // The shape's pose in its frame, from what Observe saw.
    btTransform Placement() const {
        return ToBt(sourceFrameScale * (source.position + source.rotation * (source.scale * center)), source.rotation);
    }

    Collider* collider;
    std::uint32_t slot;
    std::uint32_t serial;         // this registration; slots are reused
    std::size_t listIndex = 0;    // in the world's list of colliders
    BodyProxy* body = nullptr;    // the body it moves with; a trigger follows one without belonging to its shape
    int childIndex = -1;          // in the body's compound, or -1 for an object of its own
    bool inWorld = false;         // its own object is in the Bullet world
    bool on = true;               // in the world; off, it waits for its collider to come back
    void* restingProxy = nullptr; // the broadphase's, kept while its object is out of the world
    ShapeSlot shape;
    btCollisionObject object;

    // What Observe last saw.
    Pose source;
    Vector3 center{0.0f};
    Vector3 sourceFrameScale{1.0f};

    const LayerCollisionMatrix* matrix = nullptr;  // its world's, for the compound child filter

    // Settings that change its place in the world when they change.
    int layer = 0;
    bool trigger = false;
    const Transform* parent = nullptr;
};

}  // namespace engine::physics
