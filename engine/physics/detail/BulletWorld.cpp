#include "engine/physics/detail/BulletWorld.h"

#include <array>
#include <cstddef>

#include "engine/physics/detail/PairFilter.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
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

constexpr int kManifoldPool = 2048;

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 2048;
    return info;
}

// Bullet makes and frees small blocks (tree nodes, proxies, pairs) whenever a collider enters or
// leaves the world; pooled track segments do that every few frames. Small blocks are kept on
// free lists by size class and handed out again, so a steady game allocates nothing; the lists
// only grow to the most ever in use at once. A header before each block holds its class.
class BlockRecycler {
public:
    static void* Allocate(std::size_t size) {
        const int size_class = ClassOf(size);
        if (size_class >= 0) {
            Block*& head = Lists()[size_class];
            if (Block* block = head) {
                head = block->next;
                return Payload(block);
            }
        }
        const std::size_t total = kHeader + (size_class >= 0 ? kSmallest << size_class : size);
        auto* block = static_cast<Block*>(::operator new(total));
        block->sizeClass = size_class;
        return Payload(block);
    }

    static void Free(void* memory) {
        if (!memory) return;
        auto* block = reinterpret_cast<Block*>(static_cast<unsigned char*>(memory) - kHeader);
        if (block->sizeClass < 0) {
            ::operator delete(block);
            return;
        }
        Block*& head = Lists()[block->sizeClass];
        block->next = head;
        head = block;
    }

private:
    struct Block {
        Block* next;
        int sizeClass;  // -1: too big to keep, given back at once
    };
    static constexpr std::size_t kHeader = 16;  // keeps the payload 16-aligned
    static constexpr std::size_t kSmallest = 16;
    static constexpr int kClasses = 8;  // 16 to 2048 bytes
    static_assert(sizeof(Block) <= kHeader);

    static int ClassOf(std::size_t size) {
        for (int c = 0; c < kClasses; ++c)
            if (size <= kSmallest << c) return c;
        return -1;
    }
    static void* Payload(Block* block) { return reinterpret_cast<unsigned char*>(block) + kHeader; }
    // One set of lists per thread: no locking, and a block freed on another thread is just as good.
    static std::array<Block*, kClasses>& Lists() {
        thread_local std::array<Block*, kClasses> lists{};
        return lists;
    }
};

}  // namespace

// Bullet allocates with malloc by default; through operator new (and the recycler) its
// allocations are counted with everyone else's. Set once, before the first Bullet object exists.
void BulletWorld::RouteAllocations() {
    static const bool routed = [] {
        btAlignedAllocSetCustom(&BlockRecycler::Allocate, &BlockRecycler::Free);
        PairFilter::InstallChildFilter();
        return true;
    }();
    (void)routed;
}

BulletWorld::BulletWorld(btOverlapFilterCallback& filter)
    : config_((RouteAllocations(), PoolSizes())),
      dispatcher_(&config_, kManifoldPool),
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
