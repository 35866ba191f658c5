#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

#include <glm/mat4x4.hpp>

#include <cstdint>

namespace engine {

// The six planes of a camera's view volume, facing inwards.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane (so a few boxes near the corners
    // pass although unseen: drawing them costs less than an exact test).
    bool Intersects(const Bounds& worldBox) const;

private:
    glm::vec4 planes_[6];
};

// The world box around a local box moved by `model`.
Bounds TransformBounds(const Bounds& local, const glm::mat4& model);

// The world box of a renderer, worked out again only when its transform's world version or
// its mesh's box has changed (most of a scene stands still).
class WorldBoundsCache {
public:
    const Bounds& Get(const Bounds& local, const glm::mat4& model, std::uint64_t worldVersion);

private:
    std::uint64_t version_ = 0;  // transforms' versions are never 0
    Bounds local_;
    Bounds world_;
};

// A box that holds every point of `worldBox` after the world bend of `frame`, with a margin.
Bounds BendBounds(const Bounds& worldBox, const FrameSetup& frame);

}  // namespace engine
