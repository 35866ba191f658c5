#pragma once
#include "engine/core/Math.h"

class b2Body;

namespace engine {
class Body2D;
}

namespace engine::physics2d {

// A live body's Box2D side: the box and the static edge it rests on.
struct BodySlot {
    Body2D* owner = nullptr;
    b2Body* body = nullptr;
    b2Body* floor = nullptr;
    float halfHeight = 0.0f;  // canvas units
    Vector2 written{0.0f, 0.0f};  // the position last written into the transform
    Vector2 pendingForce{0.0f, 0.0f};
};

}  // namespace engine::physics2d
