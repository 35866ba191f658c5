#pragma once
// Internal to engine/physics: from Bullet's objects back to the world's proxies.
#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/ColliderProxy.h"

#include <cstdint>

namespace engine::physics {

// One side of a Bullet pair: a collider with an object of its own, or a body's compound.
struct Side {
    ColliderProxy* collider = nullptr;  // set for a collider with an object of its own
    BodyProxy* body = nullptr;          // the body (or the body such a collider moves with)
    std::uint32_t layers = 0;           // as a mask
    bool trigger = false;
    bool known = false;
};

inline Side Describe(const btCollisionObject* object) {
    Side side;
    if (object->getUserIndex() == kColliderTag) {
        auto* c = static_cast<ColliderProxy*>(object->getUserPointer());
        side = Side{c, c->body, 1u << (c->layer & 31), c->trigger, true};
    } else if (object->getUserIndex() == kBodyTag) {
        auto* b = static_cast<BodyProxy*>(object->getUserPointer());
        side = Side{nullptr, b, b->layerMask, false, true};
    }
    return side;
}

// The collider behind a contact or hit on `object`; `childIndex` is the compound child's index.
inline ColliderProxy* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kColliderTag) return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    const auto* b = static_cast<const BodyProxy*>(object->getUserPointer());
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
    return b->children.size() == 1 ? b->children.front() : nullptr;
}

}  // namespace engine::physics
