#include "engine/physics/detail/BulletWorld.h"

#include "engine/physics/detail/PairFilter.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btAlignedAllocator.h>

#include <new>

namespace engine::physics {
namespace {

// Leaves are fattened ahead of moving colliders, so many pairs have bounds that do not
// actually meet: those skip the narrowphase and drop any contact points left from before.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    constexpr float kSlack = 0.05f;  // beyond Bullet's contact distance
    const btBroadphaseProxy& a = *pair.m_pProxy0;
    const btBroadphaseProxy& b = *pair.m_pProxy1;
    const btVector3 slack(kSlack, kSlack, kSlack);
    if (TestAabbAgainstAabb2(a.m_aabbMin - slack, a.m_aabbMax + slack, b.m_aabbMin, b.m_aabbMax)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!pair.m_algorithm) return;
    static btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 2048;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 2048;
    return info;
}

}  // namespace

// Bullet allocates with malloc by default; through operator new its allocations are counted
// with everyone else's. Set once, before the first Bullet object exists.
void BulletWorld::RouteAllocations() {
    static const bool routed = [] {
        btAlignedAllocSetCustom([](std::size_t size) { return ::operator new(size); },
                                [](void* memory) { ::operator delete(memory); });
        PairFilter::InstallChildFilter();
        return true;
    }();
    (void)routed;
}

BulletWorld::BulletWorld(btOverlapFilterCallback& filter)
    : config_((RouteAllocations(), PoolSizes())),
      dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher_.setNearCallback(&NearCallback);
    world_.setForceUpdateAllAabbs(false);
    world_.setGravity(btVector3(0, -9.81f, 0));
}

void BulletWorld::WakePartners(const btCollisionObject& object) {
    const btBroadphaseProxy* handle = object.getBroadphaseHandle();
    if (!handle) return;
    btBroadphasePairArray& pairs = world_.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        const btBroadphaseProxy* other = pair.m_pProxy0 == handle ? pair.m_pProxy1
                                         : pair.m_pProxy1 == handle ? pair.m_pProxy0
                                                                    : nullptr;
        if (!other) continue;
        auto* partner = static_cast<btCollisionObject*>(other->m_clientObject);
        if (btRigidBody::upcast(partner)) partner->activate(true);
    }
}

}  // namespace engine::physics
