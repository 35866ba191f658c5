/*
 * Keeps one Bullet rigid body in step with its Rigidbody component, which stays the source of
 * mass, motion type, gravity and constraints. When colliders change, RefreshShape picks the shape
 * first and then, for a dynamic body, has ApplyMotionType rebuild mass and inertia from it.
 * Bullet's body may sit away from the object's origin, so poses pass through offset: Place
 * multiplies by it, ObjectPose by its inverse.
 */
#include "engine/physics/detail/BodyProxy.h"

#include <algorithm>

namespace engine::physics {
namespace {
const btVector3 kZero(0, 0, 0);
// Below these speeds for two seconds a body falls asleep (Bullet's defaults put slow bodies to sleep).
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
}  // namespace

// Starts on the still empty compound; the component's motion type, gravity and constraints count
// only once ApplyMotionType has run.
BodyProxy::BodyProxy(Rigidbody& rb, const btVector3& worldGravity)
    : component(&rb),
      gravity(worldGravity),
      compound(true, 2),
      body(btRigidBody::btRigidBodyConstructionInfo(rb.mass(), nullptr, &compound)) {
    body.setUserPointer(this);
    body.setUserIndex(kBodyTag);
    // Gravity is ours to give: useGravity decides, not the world when the body is added.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    body.setFriction(0.6f);
    previous.setIdentity();
    current.setIdentity();
}

void BodyProxy::ApplyMotionType() {
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic()) {
        body.setMassProps(0, kZero);  // Bullet wants kinematic bodies massless
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        // Bullet treats zero mass as static, so a dynamic body keeps a tiny minimum.
        const float mass = std::max(component->mass(), 1e-6f);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.setCollisionFlags(flags);  // after setMassProps, which marks a massless body static
    body.updateInertiaTensor();
    ApplyGravity();
    ApplyConstraints();
}

void BodyProxy::ApplyGravity() { body.setGravity(component->useGravity() ? gravity : kZero); }

void BodyProxy::ApplyConstraints() {
    const unsigned c = component->constraints();
    // Factors scale motion per axis: FreezePositionY alone gives a linear factor of (1, 0, 1).
    auto free = [c](unsigned bit) { return (c & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                   free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                    free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
}

void BodyProxy::RefreshShape() {
    compound.recalculateLocalAabb();
    const bool single = children.size() == 1;
    btCollisionShape* shape = single ? static_cast<btCollisionShape*>(children.front()->shape.get()) : &compound;
    const btTransform where = single ? children.front()->Placement() : btTransform::getIdentity();
    if (shape != body.getCollisionShape() || !(where == offset)) {
        // Read with the old offset before it is replaced, so the object stays put while Bullet's
        // body shifts. An unrotated object at (5, 0, 0) with its only collider at (0, 1, 0) gets
        // its body at (5, 1, 0).
        const btTransform object = ObjectPose();
        body.setCollisionShape(shape);
        offset = where;
        body.setWorldTransform(object * offset);
        body.setInterpolationWorldTransform(object * offset);
    }
    if (!kinematic()) ApplyMotionType();  // inertia follows the shape
    if (children.empty()) {
        body.setCcdMotionThreshold(0);
        return;
    }
    // A fast body sweeps a sphere inside its shape so it cannot pass through thin floors.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // Bounds 0.2 thick at their thinnest give a sphere of radius 0.08, swept once a step moves the
    // body more than 0.1.
    const float smallest = std::max(1e-3f, std::min({size.x(), size.y(), size.z()}));
    body.setCcdMotionThreshold(0.5f * smallest);
    body.setCcdSweptSphereRadius(0.4f * smallest);
}

void BodyProxy::RefreshLayers() {
    layerMask = 0;
    // Layers 1 and 3 give mask 10; the & 31 keeps the shift within 32 bits.
    for (const ColliderProxy* c : children) layerMask |= 1u << (c->layer & 31);
}

void BodyProxy::Place(const btTransform& objectPose) {
    body.setWorldTransform(objectPose * offset);
    body.setInterpolationWorldTransform(objectPose * offset);
    // With both poses equal there is nothing to blend, so interpolation does not slide the object
    // across the jump.
    previous = current = objectPose;
    showingInterpolated = false;
}

}  // namespace engine::physics
