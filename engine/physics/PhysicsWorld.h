#pragma once
#include "engine/core/Engine.h"
#include "engine/core/PhysicsQueries.h"
#include "engine/physics/LayerCollisionMatrix.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

enum class QueryTriggers { Ignore, Collide };

// The rigid-body simulation of one engine, on Bullet. While it lives it is one of the engine's
// systems and the current PhysicsQueries.
//
// Every fixed step it reads the transforms and collider settings of the scene (static colliders
// and kinematic bodies follow their objects, a moved dynamic body is teleported), simulates
// one step, writes the dynamic bodies' poses back and, after the step, calls the contact and
// trigger callbacks of the step on the main thread:
//   OnCollisionEnter/OnCollisionExit(const Collision&) for solid colliders that began or stopped
//     touching, when at least one of the two belongs to a dynamic body;
//   OnTriggerEnter(Collider& other) once when a pair with a trigger begins to overlap, when at
//     least one of the two belongs to a body (kinematic or not).
// Each side hears about it through the live components of its body's object and also of its
// collider's own object when that is a different one (a child of a compound body, say).
// A collider that is disabled, deactivated or destroyed simply leaves: its pairs end without
// an exit callback. Callbacks may destroy, deactivate or create anything: a collider taken out
// hears nothing more, but the other side of a contact it was in is still told (a pick-up that
// hides itself on contact is still picked up).
//
// Settings (collider sizes, trigger flags, layers, parents) and transforms are read at each
// step; queries see the scene as of the last step.
class PhysicsWorld final : public EngineSystem, public PhysicsQueries {
public:
    // Takes in the bodies and colliders already live in the scene. Must go before `engine` does.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of that engine, if it has one.
    static PhysicsWorld* Of(const Engine& engine);

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);

    const LayerCollisionMatrix& layerCollisionMatrix() const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // PhysicsQueries: sphere overlaps include triggers, rays ignore them.
    void OverlapSphere(const Vector3& center, float radius, unsigned layerMask,
                       std::vector<GameObject*>& hits) override;
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                 RaycastHit& hit) override;
    // The same with a choice about triggers; the colliders found are appended, each once.
    void OverlapSphere(const Vector3& center, float radius, unsigned layerMask, std::vector<Collider*>& hits,
                       QueryTriggers triggers);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                 RaycastHit& hit, QueryTriggers triggers, Collider** collider = nullptr);

    // EngineSystem.
    void FixedStep(float fixedDeltaTime) override;
    void AfterFixedStep() override;
    void Frame(float unscaledDeltaTime) override;

    // Called by the components as they become live and stop being live.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // When the collider itself goes (it keeps what it had in the world until then).
    void Forget(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    Engine& engine_;
    PhysicsQueries* previousQueries_;
};

}  // namespace engine
