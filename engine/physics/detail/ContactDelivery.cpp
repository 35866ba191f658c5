/*
 * Turns the contact events of a step into OnTriggerEnter, OnCollisionEnter and OnCollisionExit
 * calls on components. Each event is told to side a and then to side b; for each side the object
 * of the collider's body hears it first, then the collider's own object. Since a callback can
 * change the scene, events hold references and serials instead of bare pointers, and both
 * colliders are looked up again for each receiving object.
 */
#include "engine/physics/detail/ContactDelivery.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/ProxyLookup.h"

namespace engine::physics {
namespace {

// Comparing serials catches a collider that left and came back during earlier callbacks: its proxy
// is on again, but under a new serial, so the old event no longer applies to it.
Collider* Registered(const Ref<Collider>& ref, std::uint32_t serial) {
    Collider* c = ref.get();
    if (!c) return nullptr;
    const ColliderProxy* proxy = Access::proxy(*c);
    return proxy && proxy->on && proxy->serial == serial ? c : nullptr;
}

GameObject* BodyObject(const Collider& c) {
    const ColliderProxy* proxy = Access::proxy(c);
    return proxy && proxy->body ? &proxy->body->component->gameObject() : nullptr;
}

// Live components of an active object, including any a callback adds meanwhile.
template <class Call>
void Send(GameObject& object, Call call) {
    // Walks by index because a callback may add components and so move the list's storage; an
    // iterator would dangle.
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size() && object.activeInHierarchy(); ++i) {
        Component* c = components[i].get();
        if (c->isActiveAndEnabled()) call(*c);
    }
}

}  // namespace

void ContactDelivery::Deliver(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        Tell(e, true);
        Tell(e, false);
    }
}

void ContactDelivery::Tell(const ContactEvent& e, bool toA) {
    // The receiving object first, then the collider's own object if that is another one.
    for (int receiver = 0; receiver < 2; ++receiver) {
        // The receiving side must still be in the world; the other side need only still exist
        // (a pick-up that hid itself on contact is still heard of).
        Collider* self = Registered(toA ? e.a : e.b, toA ? e.serialA : e.serialB);
        Collider* other = (toA ? e.b : e.a).get();
        if (!self || !other) return;
        GameObject* own = &self->gameObject();
        GameObject* bodyObject = BodyObject(*self);
        // Without a body, or with the body on the collider's own object, the first round has
        // already told everyone.
        if (receiver == 1 && (!bodyObject || bodyObject == own)) return;
        GameObject* target = receiver == 0 && bodyObject ? bodyObject : own;

        if (e.kind == ContactEvent::Kind::TriggerEnter) {
            Send(*target, [other](Component& c) { c.OnTriggerEnter(*other); });
            continue;
        }
        // Events are stored as side a sees them, with normals from b towards a. For side b a
        // normal (0, 1, 0) becomes (0, -1, 0), so it points towards the receiver for both.
        const float sign = toA ? 1.0f : -1.0f;
        std::array<ContactPoint, 4> points;
        for (int p = 0; p < e.pointCount; ++p) {
            points[p] = ContactPoint{e.points[p].point, e.points[p].normal * sign, e.points[p].separation, self, other};
        }
        Collision collision;
        collision.collider = other;
        collision.gameObject = &other->gameObject();
        collision.rigidbody = other->attachedRigidbody();
        collision.thisCollider = self;
        collision.relativeVelocity = e.relativeVelocity * sign;
        // The span views the local array above, so a component that wants the points after its
        // callback must copy them.
        collision.contacts = std::span<const ContactPoint>(points.data(), static_cast<std::size_t>(e.pointCount));
        if (e.kind == ContactEvent::Kind::CollisionEnter) {
            Send(*target, [&collision](Component& c) { c.OnCollisionEnter(collision); });
        } else {
            Send(*target, [&collision](Component& c) { c.OnCollisionExit(collision); });
        }
    }
}

}  // namespace engine::physics
