#pragma once
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class GameObject;

// Scene queries answered by the physics world. Game code asks through this so it runs
// (finding nothing) in scenes without physics.
class PhysicsQueries {
public:
    virtual ~PhysicsQueries() = default;
    // Objects carrying a collider that touches the sphere, limited to the layers in `layerMask`.
    virtual void OverlapSphere(const Vector3& center, float radius, unsigned layerMask,
                               std::vector<GameObject*>& hits) = 0;

    static PhysicsQueries* Current() { return current_; }
    static void SetCurrent(PhysicsQueries* queries) { current_ = queries; }

private:
    static inline PhysicsQueries* current_ = nullptr;
};

}  // namespace engine
