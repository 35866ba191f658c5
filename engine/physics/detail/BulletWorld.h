#pragma once
// Internal to engine/physics.
#include "engine/physics/detail/Broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine::physics {

// Bullet's dispatcher with room in its list of contact manifolds for all that its pool holds,
// so that more contacts at once than ever before do not grow the list in play.
class RoomyDispatcher : public btCollisionDispatcher {
public:
    RoomyDispatcher(btCollisionConfiguration* config, int manifolds) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(manifolds);
    }
};

// Bullet's parts for one world, set up the way the engine uses them: one step per fixed step,
// bounds refreshed only for what moves, pairs chosen by `filter`.
class BulletWorld {
public:
    explicit BulletWorld(btOverlapFilterCallback& filter);
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return world_; }
    btCollisionDispatcher& dispatcher() { return dispatcher_; }

    // Wakes the bodies in Bullet pairs with `object`, before it moves away or leaves.
    void WakePartners(const btCollisionObject& object);

private:
    static void RouteAllocations();

    btDefaultCollisionConfiguration config_;
    RoomyDispatcher dispatcher_;
    Broadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
};

}  // namespace engine::physics
