/*
 * Hands out mesh numbers from one process-wide atomic counter and fits a mesh's local bounding box
 * around its vertices.
 */
#include "engine/render/Mesh.h"

#include <glm/common.hpp>

#include <atomic>

namespace engine {

std::uint64_t Mesh::Number::Next() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, since a zero box would pull the origin into the bounds.
    bounds_.min = bounds_.max = vertices.front().position;
    for (const Vertex& v : vertices) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

}  // namespace engine
