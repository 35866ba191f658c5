#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world space.
struct ColliderBounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(const Vector3& point) const {
        const Vector3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

}  // namespace engine
