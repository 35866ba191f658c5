/*
 * Ties a collider's lifetime to the physics world of its engine and computes its world bounds.
 * Enabling adds it, disabling removes it and destruction makes the world forget it; with no world
 * for the engine, all three do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

Collider::~Collider() {
    if (!proxy_) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(engine())) world->Forget(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(engine())) world->Add(*this);
}

void Collider::OnDisable() {
    if (!proxy_) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(engine())) world->Remove(*this);
}

// Null while outside a world as well as for a static collider, since the body is reached through
// the proxy.
Rigidbody* Collider::attachedRigidbody() const { return proxy_ && proxy_->body ? proxy_->body->component : nullptr; }

ColliderBounds Collider::bounds() const {
    const physics::Pose pose = physics::PoseIn(transform());
    const ColliderShape shape = WorldShape(pose.scale);
    const glm::mat3 rotation = glm::mat3_cast(pose.rotation);
    ColliderBounds b;
    b.center = pose.position + pose.rotation * (pose.scale * center);
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // With absolute columns the corners cannot cancel out: half extents (1, 2, 3) turned
            // 90 degrees about z give (2, 1, 3).
            const glm::mat3 spread(glm::abs(rotation[0]), glm::abs(rotation[1]), glm::abs(rotation[2]));
            b.extents = spread * shape.halfExtents;
            break;
        }
        case ColliderShape::Kind::Sphere:
            b.extents = Vector3(shape.radius);
            break;
        case ColliderShape::Kind::Capsule:
            // The core segment's reach plus the radius on every axis: upright, length 1 and radius
            // 0.5 give (0.5, 1, 0.5).
            b.extents = glm::abs(rotation[shape.axis]) * (0.5f * shape.length) + Vector3(shape.radius);
            break;
    }
    return b;
}

}  // namespace engine
