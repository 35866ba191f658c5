#include "engine/render/Culling.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combined (Gribb and Hartmann); glm is column-major.
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = row[3] + row[axis];
        planes_[axis * 2 + 1] = row[3] - row[axis];
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const glm::vec4& p : planes_) {
        // The corner farthest along the plane's normal.
        const Vector3 corner(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                             p.z >= 0 ? box.max.z : box.min.z);
        if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0.0f) return false;
    }
    return true;
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& model) {
    const Vector3 center = Vector3(model * glm::vec4(local.center(), 1.0f));
    const Vector3 half = local.size() * 0.5f;
    Vector3 extent(0.0f);
    for (int column = 0; column < 3; ++column) extent += glm::abs(Vector3(model[column])) * half[column];
    return {center - extent, center + extent};
}

const Bounds& WorldBoundsCache::Get(const Bounds& local, const glm::mat4& model, std::uint64_t worldVersion) {
    if (worldVersion != version_ || local.min != local_.min || local.max != local_.max) {
        world_ = TransformBounds(local, model);
        local_ = local;
        version_ = worldVersion;
    }
    return world_;
}

Bounds BendBounds(const Bounds& box, const FrameSetup& frame) {
    constexpr float kMargin = 0.5f;
    Bounds out{box.min - Vector3(kMargin), box.max + Vector3(kMargin)};
    if (frame.xBend == 0.0f && frame.yBend == 0.0f) return out;
    // The bend shifts a point by an amount that grows steadily with its distance ahead, so
    // over the box it stays between the shifts at the nearest and the farthest distances.
    const Vector3 f = frame.bendForward;
    const float center = glm::dot(box.center() - frame.cameraPosition, f);
    const float reach = glm::dot(box.size() * 0.5f, glm::abs(f));
    auto shift = [&](float ahead) {
        const float dx = std::max(ahead - frame.xBias, 0.0f), dy = std::max(ahead - frame.yBias, 0.0f);
        return frame.bendRight * (frame.xBend * dx * dx * 0.001f) - Vector3(0.0f, frame.yBend * dy * dy * 0.001f, 0.0f);
    };
    const Vector3 nearShift = shift(center - reach), farShift = shift(center + reach);
    out.min += glm::min(nearShift, farShift);
    out.max += glm::max(nearShift, farShift);
    return out;
}

}  // namespace engine
