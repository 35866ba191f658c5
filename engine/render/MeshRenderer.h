#pragma once
#include "engine/core/Component.h"
#include "engine/render/Culling.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform, while enabled and active.
class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshPtr mesh;
    MaterialPtr material;
    bool castsBlobShadow = false;  // informational: blob shadows are objects of their own

private:
    friend class RenderSystem;
    WorldBoundsCache worldBounds_;
};

}  // namespace engine
