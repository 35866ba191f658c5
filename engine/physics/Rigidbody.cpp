/*
 * Gives game code a body whose state lives in one of two places. While there is no proxy,
 * velocities and sleep are kept in the component's own fields; once there is one, Bullet's body
 * holds them and the accessors go there. Mass, gravity use, constraints and the kinematic flag are
 * always stored here and passed on to the proxy when it exists. Enabling and disabling add the
 * body to the engine's world and take it out.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BodyProxy.h"

#include <algorithm>

namespace engine {

using physics::FromBt;
using physics::ToBt;

// Motion is read through the accessors because the other body's own fields may be stale while it
// is being simulated. The proxy is not copied, as it belongs to the original.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      mass_(other.mass_),
      kinematic_(other.kinematic_),
      useGravity_(other.useGravity_),
      interpolation_(other.interpolation_),
      constraints_(other.constraints_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()),
      sleeping_(other.IsSleeping()) {}

Rigidbody::~Rigidbody() {
    if (!proxy_) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(engine())) world->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(engine())) world->Add(*this);
}

void Rigidbody::OnDisable() {
    if (!proxy_) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(engine())) world->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the mass above zero, which AddForce divides by and Bullet would take as a
    // static body.
    mass_ = std::max(mass, 1e-6f);
    if (proxy_) proxy_->ApplyMotionType();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (!proxy_) return;
    btRigidBody& body = proxy_->body;
    proxy_->ApplyMotionType();
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Start the next kinematic move, or the next simulated step, from where it is.
    proxy_->Place(proxy_->ObjectPose());
    body.activate(true);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (proxy_) proxy_->ApplyGravity();
}

void Rigidbody::SetConstraints(unsigned constraints) {
    constraints_ = constraints;
    if (proxy_) proxy_->ApplyConstraints();
}

Vector3 Rigidbody::velocity() const { return proxy_ ? FromBt(proxy_->body.getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!proxy_) {
        velocity_ = velocity;
        return;
    }
    proxy_->body.setLinearVelocity(ToBt(velocity));
    // Only a nonzero velocity wakes the body, so writing zero to a sleeping one leaves it asleep.
    if (velocity != Vector3(0.0f)) proxy_->body.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return proxy_ ? FromBt(proxy_->body.getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (!proxy_) {
        angularVelocity_ = velocity;
        return;
    }
    proxy_->body.setAngularVelocity(ToBt(velocity));
    if (velocity != Vector3(0.0f)) proxy_->body.activate(true);
}

// Kinematic bodies ignore forces. Without a proxy, impulses and velocity changes go into the
// stored velocity (an impulse of 10 on mass 2 adds 5), while Force and Acceleration are dropped,
// since they need a step to act over.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (kinematic_) return;
    if (!proxy_) {
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    btRigidBody& body = proxy_->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides forces by the mass, so multiplying by it first makes the result
            // independent of mass.
            body.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses the linear factor that Bullet applies to forces and
            // impulses, so it is multiplied in here to keep locked axes still.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
    // A sleeping body is not moved by the step, so it must be awake for the push to show.
    body.activate(true);
}

void Rigidbody::Sleep() {
    if (!proxy_) {
        sleeping_ = true;
        velocity_ = angularVelocity_ = Vector3(0.0f);
        return;
    }
    btRigidBody& body = proxy_->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
    body.setDeactivationTime(1.0f);  // Bullet keeps a body asleep only once it has been still a while
}

void Rigidbody::WakeUp() {
    if (!proxy_) {
        sleeping_ = false;
        return;
    }
    proxy_->body.activate(true);
}

bool Rigidbody::IsSleeping() const { return proxy_ ? proxy_->sleeping() : sleeping_; }

}  // namespace engine
