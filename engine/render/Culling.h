#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

#include <glm/mat4x4.hpp>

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

// A box that holds every point of `worldBox` after the world bend of `frame`, with a margin.
Bounds BendBounds(const Bounds& worldBox, const FrameSetup& frame);

}  // namespace engine
