/*
 * Keeps the Bullet world in step with the colliders and rigidbodies that are registered. A solid
 * collider under a body becomes a child of that body's compound shape; one without a body, or a
 * trigger, gets a collision object of its own. Attach makes that choice and Detach undoes it, so a
 * change of body is a Detach followed by an Attach. Collider proxies move between three lists,
 * active, resting and spare, and are reused instead of freed. Bullet picks its pairs when an
 * object enters the world, so changes to layers or shape take the object out and put it back.
 */
#include "engine/physics/detail/Registry.h"

#include "engine/core/GameObject.h"
#include "engine/physics/detail/PhysicsAccess.h"

#include <algorithm>

namespace engine::physics {
namespace {

// Grows to at least double, so repeated calls seldom reallocate: with capacity 100, a count of 101
// reserves 200. The cast is there because Bullet's arrays count in int and std::vector in size_t.
template <class List>
void RoomFor(List& list, std::size_t count) {
    if (list.capacity() < static_cast<decltype(list.capacity())>(count))
        list.reserve(std::max(count, 2 * static_cast<std::size_t>(list.capacity())));
}

constexpr int kAll = btBroadphaseProxy::AllFilter;

// Takes the item out of the list; the caller keeps or drops it.
template <class T>
std::unique_ptr<T> SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
    // The last item fills the gap and must learn its new index: taking item 1 out of 4 moves item
    // 3 to place 1. The order of the list is not kept.
    const std::size_t index = item.listIndex;
    if (index + 1 != list.size()) {
        std::swap(list[index], list.back());
        list[index]->listIndex = index;
    }
    std::unique_ptr<T> taken = std::move(list.back());
    list.pop_back();
    return taken;
}

}  // namespace

Registry::Registry(BulletWorld& bullet, const LayerCollisionMatrix& matrix)
    : bullet_(bullet), matrix_(matrix), gravity_(bullet.world().getGravity()) {}

// Components may outlive the registry, so their proxy pointers are cleared and bodies hand their
// motion back. Spare proxies need nothing, as Forget already cut them off from their colliders.
Registry::~Registry() {
    btDiscreteDynamicsWorld& world = bullet_.world();
    for (auto& c : colliders_) {
        if (c->inWorld) world.removeCollisionObject(&c->object);
        Access::SetProxy(*c->collider, nullptr);
    }
    for (auto& c : restingColliders_) Access::SetProxy(*c->collider, nullptr);
    for (auto& b : bodies_) {
        if (b->inWorld) world.removeRigidBody(&b->body);
        Access::KeepMotion(*b->component, FromBt(b->body.getLinearVelocity()), FromBt(b->body.getAngularVelocity()),
                           b->sleeping());
        Access::SetProxy(*b->component, nullptr);
    }
}

void Registry::Add(Collider& collider) {
    ColliderProxy* kept = Access::proxy(collider);
    if (kept && kept->on) return;
    // Colliders of pooled objects come and go all the time: the collider's own proxy, or one
    // whose collider is gone, is made anew in place instead of allocated again.
    std::unique_ptr<ColliderProxy> owned;
    if (kept) {
        owned = SwapRemove(restingColliders_, *kept);
    } else if (!spareColliders_.empty()) {
        owned = std::move(spareColliders_.back());
        spareColliders_.pop_back();
    } else {
        // Only here does the number of collider proxies grow, so this is the one place that has to
        // reserve for them.
        MakeRoom();
        owned = std::make_unique<ColliderProxy>(collider, 0, 0);
    }
    // Renewing comes before Acquire, since the slot must record the new serial.
    Renew(*owned, collider);
    ColliderProxy& c = *owned;
    c.slot = slots_.Acquire(&c, c.serial);
    c.matrix = &matrix_;
    c.listIndex = colliders_.size();
    colliders_.push_back(std::move(owned));
    Access::SetProxy(collider, &c);
    Attach(c);
}

void Registry::Remove(Collider& collider) {
    ColliderProxy* c = Access::proxy(collider);
    if (!c || !c->on) return;
    Detach(*c);
    slots_.Release(c->slot);
    c->on = false;
    restingColliders_.push_back(SwapRemove(colliders_, *c));
    // SwapRemove has just used listIndex for the active list; from here on it counts in the
    // resting one.
    c->listIndex = restingColliders_.size() - 1;
}

void Registry::Forget(Collider& collider) {
    // Remove leaves the proxy in the resting list, or finds it there already, so it can be taken
    // from that list below. Spares are only ever taken from the back, so their listIndex is not
    // maintained.
    Remove(collider);
    ColliderProxy* c = Access::proxy(collider);
    if (!c) return;
    Access::SetProxy(collider, nullptr);
    spareColliders_.push_back(SwapRemove(restingColliders_, *c));
}

// Rebuilds the proxy at the same address with default settings and a fresh serial, so that pairs
// remembered from its previous registration no longer match.
void Registry::Renew(ColliderProxy& c, Collider& collider) {
    void* const restingProxy = c.restingProxy;  // goes with the Bullet object, which stays where it is
    std::destroy_at(&c);
    std::construct_at(&c, collider, 0u, ++lastSerial_);
    c.restingProxy = restingProxy;
}

void Registry::MakeRoom() {
    // Any proxy may end up in any of the three lists, so each gets room for all of them plus the
    // one about to be made.
    const std::size_t kept = colliders_.size() + restingColliders_.size() + spareColliders_.size() + 1;
    RoomFor(colliders_, kept);
    RoomFor(restingColliders_, kept);
    RoomFor(spareColliders_, kept);
    slots_.Reserve(kept);
    RoomFor(bullet_.world().getCollisionObjectArray(), kept + bodies_.size());
}

void Registry::Add(Rigidbody& rb) {
    if (Access::proxy(rb)) return;
    auto owned = std::make_unique<BodyProxy>(rb, gravity_);
    BodyProxy& b = *owned;
    b.listIndex = bodies_.size();
    bodies_.push_back(std::move(owned));
    Access::SetProxy(rb, &b);

    b.written = PoseIn(rb.transform());
    b.Place(ToBt(b.written.position, b.written.rotation));
    // The colliders below it that now belong to it, or follow it as triggers.
    std::vector<Collider*> below;
    rb.gameObject().GetComponentsInChildren(below);
    // FindBody sees the new body only because SetProxy has already run. A collider with a nearer
    // body of its own keeps it. The body is not in the world yet, so each Rehome only refreshes
    // its layers and shape, and it is added once, below.
    for (Collider* collider : below) {
        ColliderProxy* c = Access::proxy(*collider);
        if (c && c->on && c->body != &b && FindBody(*collider) == &b) Rehome(*c);
    }
    b.RefreshLayers();
    b.RefreshShape();
    b.ApplyMotionType();
    b.body.setLinearVelocity(ToBt(Access::keptVelocity(rb)));
    b.body.setAngularVelocity(ToBt(Access::keptAngularVelocity(rb)));
    bullet_.world().addRigidBody(&b.body, kAll, kAll);
    b.inWorld = true;
    if (Access::keptSleeping(rb)) {
        b.body.setActivationState(ISLAND_SLEEPING);
        b.body.setDeactivationTime(1.0f);
    } else {
        b.body.activate(true);
    }
}

void Registry::Remove(Rigidbody& rb) {
    BodyProxy* b = Access::proxy(rb);
    if (!b) return;
    Access::KeepMotion(rb, FromBt(b->body.getLinearVelocity()), FromBt(b->body.getAngularVelocity()), b->sleeping());
    if (b->inWorld) {
        // Partners are found through the body's pairs, which go when it leaves the world, so they
        // are woken first.
        bullet_.WakePartners(b->body);
        bullet_.world().removeRigidBody(&b->body);
        b->inWorld = false;
    }
    Access::SetProxy(rb, nullptr);  // so that its colliders find another body or none
    // With inWorld already false, taking children out cannot put the body back into the world. The
    // proxy has to live until this loop ends, because Detach still edits its compound.
    for (auto& c : colliders_) {
        if (c->body == b) Rehome(*c);
    }
    SwapRemove(bodies_, *b);
}

void Registry::Rehome(ColliderProxy& c) {
    Detach(c);
    Attach(c);
}

// Bullet asks the pair filter only when a pair is made, so a new layer takes effect by leaving the
// world and entering again. For a compound child that means the whole body.
void Registry::Relayer(ColliderProxy& c) {
    c.layer = c.gameObject().layer;
    if (c.inCompound()) {
        Reinsert(*c.body);
    } else if (c.inWorld) {
        RemoveObject(c);
        InsertObject(c);
    }
}

void Registry::RefilterAll() {
    for (auto& c : colliders_) {
        if (c->inWorld) {
            RemoveObject(*c);
            InsertObject(*c);
        }
    }
    for (auto& b : bodies_) Reinsert(*b);
}

void Registry::SetGravity(const btVector3& gravity) {
    gravity_ = gravity;
    for (auto& b : bodies_) {
        b->gravity = gravity;
        b->ApplyGravity();
    }
}

// The nearest body wins, starting with the collider's own object. Inactive or unregistered bodies
// are passed over, and the search goes on upwards.
BodyProxy* Registry::FindBody(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        const Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled() && Access::proxy(*rb)) return Access::proxy(*rb);
    }
    return nullptr;
}

void Registry::Attach(ColliderProxy& c) {
    const Collider& collider = *c.collider;
    c.trigger = collider.isTrigger;
    c.layer = collider.gameObject().layer;
    c.parent = collider.transform().parent();
    // A trigger remembers its body even though it has its own object; PairFilter uses that to keep
    // the two from pairing.
    c.body = FindBody(collider);
    if (c.body && !c.trigger) {
        AddChild(*c.body, c);
    } else {
        InsertObject(c);
    }
}

void Registry::Detach(ColliderProxy& c) {
    if (c.inCompound()) {
        RemoveChild(c);
    } else if (c.inWorld) {
        RemoveObject(c);
    }
    c.body = nullptr;
}

void Registry::AddChild(BodyProxy& b, ColliderProxy& c) {
    const Transform& bodyTransform = b.component->transform();
    // The pose is relative to the body's object, whose world scale is passed separately because a
    // Bullet transform has none. Under a body scaled by 2, a child at (1, 0, 0) with no centre
    // offset is placed at (2, 0, 0).
    c.Observe(PoseIn(c.collider->transform(), &bodyTransform), PoseIn(bodyTransform).scale);
    // The index in children must equal the one in the compound, since ColliderOf uses it to turn a
    // Bullet child index into a collider.
    c.childIndex = static_cast<int>(b.children.size());
    b.children.push_back(&c);
    b.compound.addChildShape(c.Placement(), c.shape.get());
    Reinsert(b);
}

void Registry::RemoveChild(ColliderProxy& c) {
    BodyProxy& b = *c.body;
    const int index = c.childIndex;
    b.compound.removeChildShapeByIndex(index);  // moves the last child into the gap, as below
    b.children[index] = b.children.back();
    b.children[index]->childIndex = index;
    b.children.pop_back();
    // Comes after the swap: when c is itself the last child, the lines above have just written its
    // old index back.
    c.childIndex = -1;
    Reinsert(b);
}

void Registry::InsertObject(ColliderProxy& c) {
    c.Observe(PoseIn(c.collider->transform()), Vector3(1.0f));
    c.object.setCollisionShape(c.shape.get());
    const btTransform placed = c.Placement();
    c.object.setWorldTransform(placed);
    c.object.setInterpolationWorldTransform(placed);
    // Kinematic to Bullet: moved by us, never by contacts, and it wakes what it moves into.
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object.setCollisionFlags(flags);
    c.object.setFriction(0.6f);
    c.object.forceActivationState(ACTIVE_TAG);
    bullet_.world().addCollisionObject(&c.object, kAll, kAll);
    c.inWorld = true;
    // Waking needs the broadphase handle, which exists only once the object has been added; in
    // RemoveObject it therefore comes before the removal.
    bullet_.WakePartners(c.object);
}

void Registry::RemoveObject(ColliderProxy& c) {
    bullet_.WakePartners(c.object);
    bullet_.world().removeCollisionObject(&c.object);
    c.inWorld = false;
}

// A body outside the world only gets its layers and shape refreshed; one inside also loses its
// pairs and has them chosen again with the new layer mask.
void Registry::Reinsert(BodyProxy& b) {
    b.RefreshLayers();
    b.RefreshShape();
    if (b.inWorld) {
        bullet_.WakePartners(b.body);
        bullet_.world().removeRigidBody(&b.body);
        bullet_.world().addRigidBody(&b.body, kAll, kAll);
    }
    b.body.activate(true);
}

}  // namespace engine::physics
