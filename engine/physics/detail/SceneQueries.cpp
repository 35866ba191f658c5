/*
 * Answers ray and sphere queries against the Bullet world, filtered by layer and trigger flag.
 * Each query hands Bullet a callback object that filters twice: needsCollision rejects whole
 * objects cheaply, then addSingleResult checks the collider actually hit. Raycast keeps the
 * nearest accepted hit, while OverlapSphere appends each collider it touches. Overlap queries
 * share one probe and sphere, so they must not run at the same time.
 */
#include "engine/physics/detail/SceneQueries.h"

#include "engine/physics/detail/ProxyLookup.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// For a body this tests the layers of the whole compound. With children on layers 2 and 5 its mask
// is 36, so a query for layer 2 (mask 4) lets it through, and a hit on the layer 5 child is
// refused later.
bool Accepts(const Side& side, std::uint32_t layerMask, bool hitTriggers) {
    return side.known && (side.layers & layerMask) != 0 && (hitTriggers || !side.trigger);
}

bool Accepts(const ColliderProxy* c, std::uint32_t layerMask, bool hitTriggers) {
    return c && (layerMask & (1u << (c->layer & 31))) != 0 && (hitTriggers || !c->trigger);
}

struct NearestHit : btCollisionWorld::RayResultCallback {
    NearestHit(std::uint32_t mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(Describe(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in this field. With -1, ColliderOf can
        // still name the collider if the body has just one.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = ColliderOf(r.m_collisionObject, child);
        if (!Accepts(c, layerMask, hitTriggers)) return m_closestHitFraction;  // look on past it
        // Lowering the fraction makes Bullet pass over anything further away, so the last accepted
        // hit is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // A local normal needs only the object's rotation, as a direction has no position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    std::uint32_t layerMask;
    bool hitTriggers;
    ColliderProxy* collider = nullptr;
    btVector3 normal{0, 1, 0};
};

struct Touching : btCollisionWorld::ContactResultCallback {
    Touching(const btCollisionObject& p, std::uint32_t mask, bool triggers, std::vector<Collider*>& out)
        : probe(p), layerMask(mask), hitTriggers(triggers), hits(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(Describe(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may hand over the probe as either of the two objects, so the other one has to be
        // picked out.
        const bool probeFirst = w0->getCollisionObject() == &probe;
        ColliderProxy* c = ColliderOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                      probeFirst ? index1 : index0);
        // One collider can give several contact points but is listed once. The search begins at
        // first, so entries the caller already had are neither compared nor changed.
        if (Accepts(c, layerMask, hitTriggers) && std::find(hits.begin() + first, hits.end(), c->collider) == hits.end()) {
            hits.push_back(c->collider);
        }
        return 0;
    }

    const btCollisionObject& probe;
    std::uint32_t layerMask;
    bool hitTriggers;
    std::vector<Collider*>& hits;
    // Remembers the length of the list before the query. It must be declared after hits, because
    // members are initialised in that order.
    std::size_t first = hits.size();
};

}  // namespace

SceneQueries::SceneQueries(btCollisionWorld& world) : world_(world) { probe_.setCollisionShape(&sphere_); }

float SceneQueries::ReachFrom(const Vector3& origin) const {
    btVector3 lo, hi;
    world_.getBroadphase()->getBroadphaseAabb(lo, hi);
    const btVector3 o = ToBt(origin);
    btVector3 far;
    // Takes the further face of the world's bounds on each axis. For bounds of -10 to 10 and an
    // origin at (20,0,0) this gives (30,10,10), a length of about 33.2, so the reach is about
    // 34.2.
    for (int axis = 0; axis < 3; ++axis) far[axis] = std::max(std::abs(lo[axis] - o[axis]), std::abs(hi[axis] - o[axis]));
    return far.length() + 1.0f;
}

bool SceneQueries::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit, Collider** collider) {
    const float length = glm::length(direction);
    // Written as negations so that NaN is turned away along with zero and negative values. On
    // false, hit is left untouched.
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || world_.getNumCollisionObjects() == 0) return false;
    const Vector3 dir = direction / length;
    // An unbounded ray is cut where the world ends: a shorter ray keeps Bullet's arithmetic exact.
    const float reach = std::min(maxDistance, ReachFrom(origin));
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    NearestHit nearest(layerMask, hitTriggers);
    // Selects Bullet's GJK cast for convex shapes instead of its faster, approximate default.
    nearest.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_.rayTest(from, to, nearest);
    if (!nearest.collider) return false;
    hit.object = &nearest.collider->gameObject();
    // The fraction is relative to the shortened ray, not to maxDistance: 0.25 of a reach of 40 is
    // 10 units.
    hit.distance = nearest.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(FromBt(nearest.normal));
    if (collider) *collider = nearest.collider->collider;
    return true;
}

void SceneQueries::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask, bool hitTriggers,
                                 std::vector<Collider*>& hits) {
    if (!(radius >= 0.0f) || world_.getNumCollisionObjects() == 0) return;
    // A radius of 0 is allowed and becomes 0.0001, so that a single point can be tested; negative
    // and NaN radii have already returned.
    sphere_.setUnscaledRadius(std::max(radius, 1e-4f));
    btTransform at;
    at.setIdentity();
    at.setOrigin(ToBt(center));
    probe_.setWorldTransform(at);
    Touching touching(probe_, layerMask, hitTriggers, hits);
    world_.contactTest(&probe_, touching);
}

}  // namespace engine::physics
