/*
 * Compares the collider pairs touching after this step with those of the step before and reports
 * the differences. Update gathers one entry per pair from Bullet's manifolds, sorts them, and
 * walks the old and new lists side by side, calling Began or Ended where only one list has the
 * pair. The new list then becomes the old one, so previous_ is sorted between steps, which
 * WasTouching relies on.
 */
#include "engine/physics/detail/ContactTracker.h"

#include "engine/physics/detail/ProxyLookup.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <limits>

namespace engine::physics {
namespace {

bool Dynamic(const ColliderProxy* c) { return c->body && !c->body->kinematic(); }

// A collider without a body counts as standing still. Began asks for ContactVelocity, while Ended
// takes the linear velocity the body has now.
Vector3 Velocity(const ColliderProxy* c, bool beforeStep) {
    if (!c->body) return Vector3(0.0f);
    return FromBt(beforeStep ? c->body->ContactVelocity() : c->body->body.getLinearVelocity());
}

std::uint32_t LowSlot(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
std::uint32_t HighSlot(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

}  // namespace

ContactTracker::ContactTracker() {
    previous_.reserve(256);
    current_.reserve(256);
}

void ContactTracker::Update(btDispatcher& dispatcher, const ColliderSlots& slots, std::vector<ContactEvent>& events) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        // Bullet keeps one manifold per pair of convex shapes: its points share their child indices.
        const btManifoldPoint& first = m->getContactPoint(0);
        const ColliderProxy* c0 = ColliderOf(m->getBody0(), first.m_index0);
        const ColliderProxy* c1 = ColliderOf(m->getBody1(), first.m_index1);
        if (!c0 || !c1) continue;
        const bool trigger = c0->trigger || c1->trigger;
        // A solid kinematic body against a collider without a body is dropped here, but the same
        // pair counts if either one is a trigger.
        if (trigger ? (!c0->body && !c1->body) : (!Dynamic(c0) && !Dynamic(c1))) continue;

        // Ordering by slot gives a pair the same key whichever way round Bullet holds it. Slots 7
        // and 3 become a = 3 and b = 7, so the key is (3 << 32) | 7.
        const bool aIsBody0 = c0->slot < c1->slot;
        const ColliderProxy* a = aIsBody0 ? c0 : c1;
        const ColliderProxy* b = aIsBody0 ? c1 : c0;
        const Touch touch{(static_cast<std::uint64_t>(a->slot) << 32) | b->slot, a->serial, b->serial, trigger, m,
                          aIsBody0};
        float closest = std::numeric_limits<float>::infinity();
        // Distances are negative where the shapes overlap, so the smallest is the deepest point.
        for (int p = 0; p < points; ++p) closest = std::min(closest, m->getContactPoint(p).getDistance());
        // At a gap of 0.015 a new pair is passed over, while one already in previous_ is kept.
        if (closest > kTouchDistance && !WasTouching(touch)) continue;
        current_.push_back(touch);
    }
    // unique drops only neighbouring duplicates, so the sort must come first. A pair left in twice
    // would match previous_ once and then be reported as begun again.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Touch& x, const Touch& y) { return x.SamePair(y); }),
                   current_.end());

    // With pairs P, Q before and P, R now, in that order, P is passed over in silence, Q ends and
    // R begins.
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            Ended(previous_[i++], slots, events);
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            Began(current_[j++], slots, events);
        } else {
            ++i;
            ++j;
        }
    }
    // From here on the manifold pointers in previous_ may be stale. Ended and WasTouching do not
    // read them.
    previous_.swap(current_);
}

bool ContactTracker::WasTouching(const Touch& t) const {
    auto it = std::lower_bound(previous_.begin(), previous_.end(), t);
    return it != previous_.end() && it->SamePair(t);
}

void ContactTracker::Began(const Touch& t, const ColliderSlots& slots, std::vector<ContactEvent>& events) const {
    const ColliderProxy* a = slots.Live(LowSlot(t.key), t.serialA);
    const ColliderProxy* b = slots.Live(HighSlot(t.key), t.serialB);
    if (!a || !b) return;
    ContactEvent& e = events.emplace_back();
    e.kind = t.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter;
    e.a = a->collider;
    e.b = b->collider;
    e.serialA = t.serialA;
    e.serialB = t.serialB;
    // A trigger event keeps its default zero velocity and has no points.
    if (t.trigger) return;
    e.relativeVelocity = Velocity(b, true) - Velocity(a, true);
    const btPersistentManifold& m = *t.manifold;
    e.pointCount = std::min(m.getNumContacts(), static_cast<int>(e.points.size()));
    const float towardsA = t.aIsBody0 ? 1.0f : -1.0f;  // Bullet's normal points from body 1 to body 0
    for (int p = 0; p < e.pointCount; ++p) {
        const btManifoldPoint& mp = m.getContactPoint(p);
        e.points[p].point = FromBt((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
        // If a is body 1, Bullet's (0,1,0) becomes (0,-1,0), so that the stored normal still runs
        // from b to a.
        e.points[p].normal = FromBt(mp.m_normalWorldOnB) * towardsA;
        e.points[p].separation = mp.getDistance();
    }
}

void ContactTracker::Ended(const Touch& t, const ColliderSlots& slots, std::vector<ContactEvent>& events) const {
    if (t.trigger) return;  // triggers only tell of entering
    // A collider that left the world ends its pairs without a word.
    const ColliderProxy* a = slots.Live(LowSlot(t.key), t.serialA);
    const ColliderProxy* b = slots.Live(HighSlot(t.key), t.serialB);
    if (!a || !b) return;
    ContactEvent& e = events.emplace_back();
    e.kind = ContactEvent::Kind::CollisionExit;
    e.a = a->collider;
    e.b = b->collider;
    e.serialA = t.serialA;
    e.serialB = t.serialB;
    e.relativeVelocity = Velocity(b, false) - Velocity(a, false);
}

}  // namespace engine::physics
