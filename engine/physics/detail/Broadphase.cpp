#include "engine/physics/detail/Broadphase.h"

#include "engine/physics/detail/ProxyLookup.h"

namespace engine::physics {
namespace {
constexpr float kMargin = 0.05f;  // Bullet's own fattening
// A leaf that moves is fattened ahead by this many of its last moves, so that a collider moving
// steadily is re-inserted every few steps only; a jump longer than kTeleport is not a motion.
constexpr float kLookAheadMoves = 8.0f;
constexpr float kTeleport = 2.0f;
// Pairs the cache has room for from the start: it grows by doubling, and each new most pairs at
// once would allocate in play (a busy run reaches a few dozen).
constexpr int kPairRoomStandIns = 24;  // 276 pairs

// Adds every pair of a few stand-in proxies and takes them out again, so that the cache's
// tables are grown before the first step. Where a pair sits in the cache does not depend on the
// tables' size, so the pairs found later keep their order.
void MakePairRoom(btHashedOverlappingPairCache& pairs) {
    btBroadphaseProxy standIns[kPairRoomStandIns];
    for (int i = 0; i < kPairRoomStandIns; ++i) {
        standIns[i].m_uniqueId = -1 - i;
        standIns[i].m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        standIns[i].m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    for (int i = 0; i < kPairRoomStandIns; ++i)
        for (int j = i + 1; j < kPairRoomStandIns; ++j) pairs.addOverlappingPair(&standIns[i], &standIns[j]);
    for (int i = 0; i < kPairRoomStandIns; ++i)
        for (int j = i + 1; j < kPairRoomStandIns; ++j) pairs.removeOverlappingPair(&standIns[i], &standIns[j], nullptr);
}
}  // namespace

// Links a Bullet proxy to its leaf and remembers which tree holds it, since update and remove must
// go to that same tree.
struct Broadphase::Proxy : btBroadphaseProxy {
    Proxy(const btVector3& lo, const btVector3& hi, void* object, int group, int mask, Tree home)
        : btBroadphaseProxy(lo, hi, object, group, mask), tree(home) {}
    btDbvtNode* leaf = nullptr;
    Tree tree;
};

Broadphase::Broadphase() {
    queryStack_.reserve(btDbvt::SIMPLE_STACKSIZE);
    MakePairRoom(pairs_);
}

Broadphase::~Broadphase() {
    for (Proxy* proxy : spare_) delete proxy;
    struct Free : btDbvt::ICollide {
        void Process(const btDbvtNode* leaf) override { delete static_cast<Proxy*>(leaf->data); }
    } free;
    if (trees_[kResting].m_root) btDbvt::enumLeaves(trees_[kResting].m_root, free);
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                           int group, int mask, btDispatcher*) {
    const Side side = Describe(static_cast<const btCollisionObject*>(userPtr));
    const Tree tree = side.known && !side.body ? kStatic : kMoving;
    Proxy* proxy = nullptr;
    if (side.collider && side.collider->restingProxy) {
        proxy = static_cast<Proxy*>(side.collider->restingProxy);
        side.collider->restingProxy = nullptr;
        trees_[kResting].remove(proxy->leaf);
        *proxy = Proxy(aabbMin, aabbMax, userPtr, group, mask, tree);
    } else if (!spare_.empty()) {
        proxy = spare_.back();
        spare_.pop_back();
        *proxy = Proxy(aabbMin, aabbMax, userPtr, group, mask, tree);
    } else {
        proxy = new Proxy(aabbMin, aabbMax, userPtr, group, mask, tree);
    }
    // A new number each time, as for a new proxy: the pair cache orders and hashes pairs by it.
    proxy->m_uniqueId = ++lastId_;
    proxy->leaf = trees_[tree].insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    Search(*proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* handle, btDispatcher* dispatcher) {
    auto* proxy = static_cast<Proxy*>(handle);
    trees_[proxy->tree].remove(proxy->leaf);
    pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    const Side side = Describe(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!side.collider) {
        proxy->leaf = nullptr;
        spare_.push_back(proxy);
        return;
    }
    // Kept for the collider's return; the trees' nodes stay in use, so none is made then.
    proxy->tree = kResting;
    proxy->leaf = trees_[kResting].insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
    side.collider->restingProxy = proxy;
}

void Broadphase::setAabb(btBroadphaseProxy* handle, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher*) {
    auto* proxy = static_cast<Proxy*>(handle);
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // Taken before the old bounds are overwritten below.
    const btVector3 delta = aabbMin - proxy->m_aabbMin;
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    // Pairs were found with the whole enlarged leaf, so while the new bounds stay inside it no
    // partner can be missing. The exact bounds are already stored, and NearCallback tests those.
    if (proxy->leaf->volume.Contain(volume)) return;
    btVector3 ahead(0, 0, 0);
    // At 0.1 a step along x the leaf reaches 0.8 ahead plus the 0.05 margin, so it holds for eight
    // more moves and is re-inserted on the ninth. A jump of 3 gets the margin alone.
    if (delta.length2() < kTeleport * kTeleport) ahead = delta * kLookAheadMoves;
    trees_[proxy->tree].update(proxy->leaf, volume, ahead, kMargin);
    Search(*proxy);
}

void Broadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void Broadphase::Search(Proxy& proxy) {
    struct Pairing : btDbvt::ICollide {
        Pairing(Proxy& p, btOverlappingPairCache& c) : self(p), cache(c) {}
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<Proxy*>(leaf->data);
            // The search also meets the leaf itself in its own tree; a pair already in the cache
            // is not added twice.
            if (other != &self) cache.addOverlappingPair(&self, other);
        }
        Proxy& self;
        btOverlappingPairCache& cache;
    } pairing(proxy, pairs_);
    const btDbvtVolume& volume = proxy.leaf->volume;
    if (trees_[kMoving].m_root) trees_[kMoving].collideTVNoStackAlloc(trees_[kMoving].m_root, volume, queryStack_, pairing);
    if (proxy.tree == kMoving && trees_[kStatic].m_root) {
        trees_[kStatic].collideTVNoStackAlloc(trees_[kStatic].m_root, volume, queryStack_, pairing);
    }
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = pairs_.getOverlappingPairArray();
    for (int i = 0; i < pairs.size();) {
        auto* a = static_cast<Proxy*>(pairs[i].m_pProxy0);
        auto* b = static_cast<Proxy*>(pairs[i].m_pProxy1);
        if (Intersect(a->leaf->volume, b->leaf->volume)) {
            ++i;
        } else {
            pairs_.removeOverlappingPair(a, b, dispatcher);  // moves the last pair into slot i
        }
    }
    // Re-inserting leaves one by one unbalances a tree; a few passes a step keep it in shape.
    for (int t = 0; t < kSearched; ++t) trees_[t].optimizeIncremental(1 + trees_[t].m_leaves / 100);
}

void Broadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
    struct Visit : btDbvt::ICollide {
        explicit Visit(btBroadphaseRayCallback& c) : callback(c) {}
        void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
        btBroadphaseRayCallback& callback;
    } visit(callback);
    for (int t = 0; t < kSearched; ++t) {
        const btDbvt& tree = trees_[t];
        if (!tree.m_root) continue;
        tree.rayTestInternal(tree.m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                             callback.m_lambda_max, aabbMin, aabbMax, rayStack_, visit);
    }
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    struct Visit : btDbvt::ICollide {
        explicit Visit(btBroadphaseAabbCallback& c) : callback(c) {}
        void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
        btBroadphaseAabbCallback& callback;
    } visit(callback);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (int t = 0; t < kSearched; ++t) {
        if (trees_[t].m_root) trees_[t].collideTVNoStackAlloc(trees_[t].m_root, volume, queryStack_, visit);
    }
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    for (int t = 0; t < kSearched; ++t) {
        const btDbvt& tree = trees_[t];
        if (!tree.m_root) continue;
        const btVector3 lo = tree.m_root->volume.Mins();
        const btVector3 hi = tree.m_root->volume.Maxs();
        if (!any) {
            aabbMin = lo;
            aabbMax = hi;
            any = true;
        } else {
            aabbMin.setMin(lo);
            aabbMax.setMax(hi);
        }
    }
    if (!any) aabbMin = aabbMax = btVector3(0, 0, 0);
}

}  // namespace engine::physics
