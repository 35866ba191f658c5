#pragma once
// Internal to engine/physics.
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Registry.h"

namespace engine::physics {

// Carries poses between the scene's transforms and Bullet: the scene in before a step, the
// dynamic bodies out after it, and their in-between poses at frame time.
class TransformSync {
public:
    TransformSync(Registry& registry, BulletWorld& bullet) : registry_(registry), bullet_(bullet) {}

    // Changes of body, parent, trigger flag or layer first, then the bodies and their
    // compounds, then the colliders with objects of their own.
    void ReadScene();
    void WriteBodies();
    // `alpha` is how far the frame lies between the last step and the next (0 to 1).
    void Interpolate(float alpha);

private:
    void ReadBody(BodyProxy& b);
    void ReadObject(ColliderProxy& c);

    Registry& registry_;
    BulletWorld& bullet_;
};

}  // namespace engine::physics
