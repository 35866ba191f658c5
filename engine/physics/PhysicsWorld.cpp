/*
 * Runs the physics of one engine by passing work between the parts held in Impl. A fixed step
 * reads the scene, simulates, writes the bodies back and collects contact events; AfterFixedStep
 * then hands those events out, so callbacks run once the step's own work is finished. Frame sets
 * the poses shown between steps. Components find their world through a shared list keyed by
 * engine, which the constructor adds to and the destructor erases from.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactDelivery.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/Registry.h"
#include "engine/physics/detail/SceneQueries.h"
#include "engine/physics/detail/TransformSync.h"

#include <algorithm>
#include <utility>

namespace engine {

using physics::FromBt;
using physics::ToBt;

class PhysicsWorld::Impl {
public:
    // Members are built in declaration order and several take references to earlier ones: the
    // filter needs the matrix, Bullet the filter, the registry both. Reordering the fields would
    // hand out unbuilt objects.
    Impl() : filter(matrix), bullet(filter), registry(bullet, matrix), sync(registry, bullet), queries(bullet.world()) {
        events.reserve(64);
        overlapScratch.reserve(64);  // sphere queries run in play and must not allocate
    }

    LayerCollisionMatrix matrix;
    physics::PairFilter filter;
    physics::BulletWorld bullet;
    physics::Registry registry;
    physics::TransformSync sync;
    physics::SceneQueries queries;
    physics::ContactTracker tracker;
    physics::ContactDelivery delivery;
    std::vector<physics::ContactEvent> events;
    std::vector<Collider*> overlapScratch;
};

namespace {
std::vector<std::pair<const Engine*, PhysicsWorld*>>& Worlds() {
    static std::vector<std::pair<const Engine*, PhysicsWorld*>> worlds;
    return worlds;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : impl_(std::make_unique<Impl>()), engine_(engine), previousQueries_(PhysicsQueries::Current()) {
    Worlds().emplace_back(&engine, this);
    engine.AddSystem(this);
    PhysicsQueries::SetCurrent(this);
    // What is already live joins now: bodies first, so that their colliders go straight into them.
    engine.ForEachActiveObject([this](GameObject& object) {
        for (const auto& c : object.components()) {
            // An active object may still carry disabled components, so each is checked; a disabled
            // one joins later through its own OnEnable.
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) Add(*rb);
        }
    });
    engine.ForEachActiveObject([this](GameObject& object) {
        for (const auto& c : object.components()) {
            if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->isActiveAndEnabled()) {
                Add(*collider);
            }
        }
    });
}

PhysicsWorld::~PhysicsWorld() {
    // Restored only while this world is still current, so that a provider installed since then
    // stays in place.
    if (PhysicsQueries::Current() == this) PhysicsQueries::SetCurrent(previousQueries_);
    engine_.RemoveSystem(this);
    std::erase_if(Worlds(), [this](const auto& entry) { return entry.second == this; });
}

PhysicsWorld* PhysicsWorld::Of(const Engine& engine) {
    for (const auto& [owner, world] : Worlds()) {
        if (owner == &engine) return world;
    }
    return nullptr;
}

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->bullet.world().getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->bullet.world().setGravity(ToBt(gravity));
    // Each BodyProxy holds a gravity of its own, so setting Bullet's world value alone is not
    // enough.
    impl_->registry.SetGravity(ToBt(gravity));
}

const LayerCollisionMatrix& PhysicsWorld::layerCollisionMatrix() const { return impl_->matrix; }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Collides is the opposite of ignore when the pair is already as asked, and refiltering
    // everything is then skipped. Ignoring a colliding pair compares true with true and goes on.
    if (impl_->matrix.Collides(layerA, layerB) != ignore) return;
    impl_->matrix.SetCollides(layerA, layerB, !ignore);
    impl_->registry.RefilterAll();
}

// A layer outside 0 to 31 collides with nothing, so it reads as ignored.
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const { return !impl_->matrix.Collides(layerA, layerB); }

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, unsigned layerMask,
                                 std::vector<GameObject*>& hits) {
    std::vector<Collider*>& found = impl_->overlapScratch;
    found.clear();
    impl_->queries.OverlapSphere(center, radius, layerMask, true, found);
    for (Collider* c : found) {
        GameObject* object = &c->gameObject();
        // An object with several colliders in the sphere is listed once. Hits is appended to, not
        // cleared, so objects already in it are not repeated either.
        if (std::find(hits.begin(), hits.end(), object) == hits.end()) hits.push_back(object);
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                           RaycastHit& hit) {
    return impl_->queries.Raycast(origin, direction, maxDistance, layerMask, false, hit, nullptr);
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, unsigned layerMask, std::vector<Collider*>& hits,
                                 QueryTriggers triggers) {
    impl_->queries.OverlapSphere(center, radius, layerMask, triggers == QueryTriggers::Collide, hits);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                           RaycastHit& hit, QueryTriggers triggers, Collider** collider) {
    return impl_->queries.Raycast(origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide, hit,
                                  collider);
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    Impl& w = *impl_;
    w.events.clear();
    w.sync.ReadScene();
    // Taken after the scene is read and before the solver changes it: contacts that begin in this
    // step report the speed of approach, not the speed after the bounce.
    for (const auto& b : w.registry.bodies()) b->velocityBeforeStep = b->body.getLinearVelocity();
    // Zero substeps makes Bullet advance by exactly the time given, in one step, instead of saving
    // up time and interpolating by itself.
    w.bullet.world().stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    w.sync.WriteBodies();
    // Comes last, because it reads the contacts the simulation has just left in the dispatcher.
    w.tracker.Update(w.bullet.dispatcher(), w.registry.slots(), w.events);
}

void PhysicsWorld::AfterFixedStep() {
    impl_->delivery.Deliver(impl_->events);
    // Events are dropped once delivered, so none is told twice.
    impl_->events.clear();
}

void PhysicsWorld::Frame(float) {
    const TimeState& t = engine_.time();
    // How far the frame lies past the last fixed step: with a step of 0.02, time 1.005 and
    // fixedTime 1.0 give 0.25. A step length of zero would divide by zero, so it gives 1 instead.
    const float alpha = t.fixedDeltaTime > 0.0f ? static_cast<float>((t.time - t.fixedTime) / t.fixedDeltaTime) : 1.0f;
    impl_->sync.Interpolate(std::clamp(alpha, 0.0f, 1.0f));
}

void PhysicsWorld::Add(Collider& collider) { impl_->registry.Add(collider); }
void PhysicsWorld::Remove(Collider& collider) { impl_->registry.Remove(collider); }
void PhysicsWorld::Forget(Collider& collider) { impl_->registry.Forget(collider); }
void PhysicsWorld::Add(Rigidbody& body) { impl_->registry.Add(body); }
void PhysicsWorld::Remove(Rigidbody& body) { impl_->registry.Remove(body); }

std::size_t PhysicsWorld::colliderCount() const { return impl_->registry.colliders().size(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->registry.bodies().size(); }

}  // namespace engine
