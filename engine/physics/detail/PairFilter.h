#pragma once
// Internal to engine/physics.
#include "engine/physics/LayerCollisionMatrix.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::physics {

// Decides which Bullet pairs exist at all: never a body with its own triggers, never two
// colliders without a body between them, and only layers the matrix lets meet. Whether a pair's
// contacts are reported is decided later, from the pair's current state (ContactTracker).
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerCollisionMatrix& matrix) : matrix_(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

    // Bullet asks this for each child of a compound against another shape; children of one
    // body may sit on different layers.
    static void InstallChildFilter();

private:
    const LayerCollisionMatrix& matrix_;
};

}  // namespace engine::physics
