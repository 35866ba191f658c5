#include "engine/physics/detail/TransformSync.h"

#include "engine/core/GameObject.h"

namespace engine::physics {
namespace {

bool RotationFrozen(const BodyProxy& b) {
    return (b.component->constraints() & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

// Writes a simulated pose to the body's transform (its rotation only if it can turn).
void Show(BodyProxy& b, const btVector3& position, const btQuaternion& rotation) {
    Transform& t = b.component->transform();
    t.SetPosition(FromBt(position));
    if (!RotationFrozen(b)) t.SetRotation(FromBt(rotation));
    b.written = PoseIn(t);
}

}  // namespace

void TransformSync::ReadScene() {
    const auto& colliders = registry_.colliders();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderProxy& c = *colliders[i];
        const Collider& collider = *c.collider;
        if (collider.isTrigger != c.trigger || collider.transform().parent() != c.parent) {
            registry_.Rehome(c);
        } else if (collider.gameObject().layer != c.layer) {
            registry_.Relayer(c);
        }
    }
    for (const auto& b : registry_.bodies()) ReadBody(*b);
    for (const auto& c : colliders) {
        if (c->inWorld) ReadObject(*c);
    }
}

void TransformSync::ReadBody(BodyProxy& b) {
    const Transform& t = b.component->transform();
    const Pose now = PoseIn(t);
    if (now.position != b.written.position || now.rotation != b.written.rotation) {
        if (b.kinematic()) {
            // Bullet derives the velocity that pushes others from the move.
            b.body.setWorldTransform(ToBt(now.position, now.rotation) * b.offset);
            b.body.activate(true);
        } else {
            // Moving a dynamic body's transform teleports it. While the transform shows an
            // in-between pose, the move is applied to the simulated pose instead.
            btTransform target = ToBt(now.position, now.rotation);
            if (b.showingInterpolated) {
                target.setOrigin(b.current.getOrigin() + ToBt(now.position - b.written.position));
                target.setRotation(ToBt(now.rotation * glm::inverse(b.written.rotation)) * b.current.getRotation());
            }
            b.Place(target);
            if (!b.body.isActive()) bullet_.world().updateSingleAabb(&b.body);
        }
    }
    b.written = now;
    b.showingInterpolated = false;

    bool changed = false;
    for (ColliderProxy* c : b.children) {
        if (!c->Observe(PoseIn(c->collider->transform(), &t), now.scale)) continue;
        b.compound.updateChildTransform(c->childIndex, c->Placement(), false);
        changed = true;
    }
    if (changed) {
        b.RefreshShape();
        b.body.activate(true);
    }
}

void TransformSync::ReadObject(ColliderProxy& c) {
    if (!c.Observe(PoseIn(c.collider->transform()), Vector3(1.0f))) {
        // Unmoved: asleep to Bullet, so bodies resting on it may sleep and its bounds stay.
        c.object.setActivationState(ISLAND_SLEEPING);
        return;
    }
    const btTransform placed = c.Placement();
    c.object.setWorldTransform(placed);
    c.object.setInterpolationWorldTransform(placed);  // a static collider teleports
    c.object.setActivationState(ACTIVE_TAG);         // bounds refreshed in the step; wakes what it meets
}

void TransformSync::WriteBodies() {
    for (const auto& owned : registry_.bodies()) {
        BodyProxy& b = *owned;
        if (b.kinematic() || !b.inWorld) continue;
        b.previous = b.current;
        b.current = b.ObjectPose();
        if (b.previous == b.current) continue;
        Show(b, b.current.getOrigin(), b.current.getRotation());
    }
}

void TransformSync::Interpolate(float alpha) {
    for (const auto& owned : registry_.bodies()) {
        BodyProxy& b = *owned;
        if (b.kinematic() || !b.inWorld || b.component->interpolation() != RigidbodyInterpolation::Interpolate) continue;
        if (b.previous == b.current) continue;
        if (!(PoseIn(b.component->transform()) == b.written)) continue;  // moved by the game since the step
        Show(b, b.previous.getOrigin().lerp(b.current.getOrigin(), alpha),
             b.previous.getRotation().slerp(b.current.getRotation(), alpha));
        b.showingInterpolated = true;
    }
}

}  // namespace engine::physics
