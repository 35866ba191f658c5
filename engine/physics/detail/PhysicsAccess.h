#pragma once
// Internal to engine/physics: the world's way into the components' private state.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

struct Access {
    static ColliderProxy* proxy(const Collider& c) { return c.proxy_; }
    static void SetProxy(Collider& c, ColliderProxy* proxy) { c.proxy_ = proxy; }
    static BodyProxy* proxy(const Rigidbody& r) { return r.proxy_; }
    static void SetProxy(Rigidbody& r, BodyProxy* proxy) { r.proxy_ = proxy; }

    // The motion a body keeps while it is outside a world.
    static void KeepMotion(Rigidbody& r, const Vector3& velocity, const Vector3& angularVelocity, bool sleeping) {
        r.velocity_ = velocity;
        r.angularVelocity_ = angularVelocity;
        r.sleeping_ = sleeping;
    }
    static Vector3 keptVelocity(const Rigidbody& r) { return r.velocity_; }
    static Vector3 keptAngularVelocity(const Rigidbody& r) { return r.angularVelocity_; }
    static bool keptSleeping(const Rigidbody& r) { return r.sleeping_; }
};

}  // namespace engine::physics
