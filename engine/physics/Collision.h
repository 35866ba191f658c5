#pragma once
#include "engine/core/Math.h"

#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, seen from the side that receives the callback.
struct ContactPoint {
    Vector3 point{0.0f};                // world space, midway between the two surfaces
    Vector3 normal{0.0f, 1.0f, 0.0f};   // world space, from the other collider towards this one
    float separation = 0.0f;            // gap between the surfaces; negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter and OnCollisionExit are told. The pointers are valid for the call only.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the object carrying the other collider
    Rigidbody* rigidbody = nullptr;      // the body the other collider belongs to, if any
    Collider* thisCollider = nullptr;    // the receiving side's collider (a child of a compound body, say)
    Vector3 relativeVelocity{0.0f};      // the other side's velocity minus this side's, before the step
    std::span<const ContactPoint> contacts;  // empty on exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    Transform& transform() const;  // of gameObject
};

}  // namespace engine
