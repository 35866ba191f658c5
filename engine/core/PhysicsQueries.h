#pragma once
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class GameObject;

struct RaycastHit {
    GameObject* object = nullptr;  // the object carrying the collider that was hit
    Vector3 point{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};

// Scene queries answered by the physics world. Game code asks through this so it runs
// (finding nothing) in scenes without physics.
class PhysicsQueries {
public:
    virtual ~PhysicsQueries() = default;
    // Objects carrying a collider that touches the sphere, limited to the layers in `layerMask`.
    virtual void OverlapSphere(const Vector3& center, float radius, unsigned layerMask,
                               std::vector<GameObject*>& hits) = 0;
    // The nearest collider on the layers in `layerMask` along the ray within `maxDistance`
    // (infinity for an unbounded ray); triggers are ignored.
    virtual bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                         RaycastHit& hit) = 0;

    static PhysicsQueries* Current() { return current_; }
    static void SetCurrent(PhysicsQueries* queries) { current_ = queries; }

private:
    static inline PhysicsQueries* current_ = nullptr;
};

}  // namespace engine
