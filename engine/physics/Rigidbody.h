#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace physics {
struct Access;
struct BodyProxy;
}  // namespace physics

enum class ForceMode {
    Force,          // newtons, spread over the next step
    Acceleration,   // like Force, whatever the mass
    Impulse,        // changes the velocity at once by impulse / mass
    VelocityChange  // changes the velocity at once, whatever the mass
};

enum class RigidbodyInterpolation { None, Interpolate };

// Axes a body may not move or turn along, in world space; combine with |.
struct RigidbodyConstraints {
    static constexpr unsigned None = 0;
    static constexpr unsigned FreezePositionX = 1u << 1;
    static constexpr unsigned FreezePositionY = 1u << 2;
    static constexpr unsigned FreezePositionZ = 1u << 3;
    static constexpr unsigned FreezeRotationX = 1u << 4;
    static constexpr unsigned FreezeRotationY = 1u << 5;
    static constexpr unsigned FreezeRotationZ = 1u << 6;
    static constexpr unsigned FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr unsigned FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr unsigned FreezeAll = FreezePosition | FreezeRotation;
};

// A rigid body on its object. Its shape is every collider on the object and its descendants (a
// compound); their local poses and scales are read at every fixed step. The centre of mass is the
// object's origin. A dynamic body is simulated and writes its pose to the transform after each
// step; moving the transform teleports it, keeping its velocity. A kinematic body follows its
// transform and pushes dynamic bodies out of the way.
//
// The object owning the body receives OnCollisionEnter/Exit and OnTriggerEnter for all of its
// colliders.
class Rigidbody : public Behaviour<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return kinematic_; }
    // Switching to dynamic starts at rest.
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    // Interpolate shows the body between its last two steps when frames fall between them.
    void SetInterpolation(RigidbodyInterpolation interpolation) { interpolation_ = interpolation; }
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned constraints);

    Vector3 velocity() const;
    // A non-zero velocity wakes the body.
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& velocity);
    // Ignored by kinematic bodies; wakes the body. Force and Acceleration need the body to be
    // in a physics world.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // A sleeping body stands still until something touches it, it is woken, or given a velocity.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend struct physics::Access;

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    unsigned constraints_ = RigidbodyConstraints::None;
    // The motion while outside a world; the world's body holds it while inside.
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    bool sleeping_ = false;
    physics::BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
