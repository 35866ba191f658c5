#pragma once
// Internal to engine/physics: the world's side of a registered Rigidbody.
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderProxy.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <vector>

namespace engine::physics {

struct BodyProxy {
    BodyProxy(Rigidbody& rb, const btVector3& worldGravity);
    BodyProxy(const BodyProxy&) = delete;
    BodyProxy& operator=(const BodyProxy&) = delete;

    // Makes Bullet's body match the component's mass, motion type, gravity and constraints.
    void ApplyMotionType();
    void ApplyGravity();
    void ApplyConstraints();
    // Shape, inertia and bounds after its children changed. A body with one solid collider uses
    // that collider's shape directly (no compound to build for every new pair); Bullet's body
    // then sits at the collider's centre.
    void RefreshShape();
    // Layers of its solid colliders, for the broadphase.
    void RefreshLayers();

    bool kinematic() const { return component->isKinematic(); }
    bool sleeping() const { return body.getActivationState() == ISLAND_SLEEPING; }
    // Velocity to use for a contact that began in the last step.
    btVector3 ContactVelocity() const { return kinematic() ? body.getLinearVelocity() : velocityBeforeStep; }
    // The pose of the body's object, from Bullet's.
    btTransform ObjectPose() const { return body.getWorldTransform() * offset.inverse(); }
    // Puts the object at this pose, as a teleport.
    void Place(const btTransform& objectPose);

    Rigidbody* component;
    btVector3 gravity;
    btCompoundShape compound;
    btRigidBody body;
    std::vector<ColliderProxy*> children;  // in the compound's order
    btTransform offset = btTransform::getIdentity();  // of Bullet's body in the object's frame
    std::uint32_t layerMask = 0;
    std::size_t listIndex = 0;
    bool inWorld = false;

    Pose written;          // the transform's pose as last written or read
    btTransform previous;  // the object's last two simulated poses, for interpolation
    btTransform current;
    bool showingInterpolated = false;  // `written` lies between previous and current
    btVector3 velocityBeforeStep{0, 0, 0};
};

}  // namespace engine::physics
