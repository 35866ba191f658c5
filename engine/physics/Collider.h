#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;
namespace physics {
struct Access;
struct ColliderProxy;
}  // namespace physics

// A collider's shape in world units: the collider's own dimensions times its object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f};  // box
    float radius = 0.5f;        // sphere and capsule
    float length = 0.0f;        // capsule: distance between the centres of its end caps
    int axis = 1;               // capsule: 0 x, 1 y, 2 z
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// Base of the collider components. A collider joins the physics world while it is enabled on an
// active object. It belongs to the nearest enabled Rigidbody on its object or an ancestor, and
// then moves with that body; without one it is static and follows its object's transform every
// fixed step. The world reads these fields at every step, so they may be changed at any time.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{0.0f};  // in the object's local space

    // Its shape in world units for an object of world scale `scale`.
    virtual ColliderShape WorldShape(const Vector3& scale) const = 0;

    // The body it moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World bounds of the shape where its object is now.
    ColliderBounds bounds() const;

    ~Collider() override;
    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider() = default;
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}

private:
    friend struct physics::Access;
    physics::ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
