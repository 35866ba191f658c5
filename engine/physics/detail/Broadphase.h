#pragma once
#include <vector>
// Internal to engine/physics.
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::physics {

// Bullet's broadphase for a scene where hundreds of static colliders move every step: static
// colliders (no body) live in one tree and everything that moves with a body in another. Static
// colliders never pair with each other, so a moved static leaf is only searched against the few
// moving leaves, and a moving leaf against both trees. Leaves are fattened in the direction they
// move, so a steadily moving collider is re-inserted only every few steps.
//
// A collider's own object that leaves the world keeps its proxy, leaf and all, in a third tree
// that nothing searches, until the same collider comes back: pooled objects come and go in new
// combinations all the time, and then none of them allocates.
class Broadphase : public btBroadphaseInterface {
public:
    Broadphase();
    ~Broadphase() override;
    Broadphase(const Broadphase&) = delete;
    Broadphase& operator=(const Broadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    // Drops the pairs whose leaves no longer overlap.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    enum Tree { kStatic = 0, kMoving = 1, kResting = 2 };
    static constexpr int kSearched = 2;  // the trees before kResting
    struct Proxy;

    // Pairs the leaf with what it overlaps in the trees it may meet.
    void Search(Proxy& proxy);

    btDbvt trees_[3];
    btHashedOverlappingPairCache pairs_;
    btNodeStack queryStack_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    int lastId_ = 0;
    std::vector<Proxy*> spare_;  // destroyed proxies of bodies, kept for the next one
};

}  // namespace engine::physics
