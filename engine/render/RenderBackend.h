#pragma once
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatch.h"

#include <glm/mat4x4.hpp>

#include <cstdint>

namespace engine {

// Where frames are drawn: the window's default framebuffer, or an off-screen colour and depth
// target of its own size (pictures without a window, tests).
struct RenderTarget {
    enum class Kind : std::uint8_t { Screen, Offscreen };
    Kind kind = Kind::Screen;
    int width = 480;
    int height = 800;
};

// Counted by the backend for what it actually issues, so that two backends can be compared.
struct RenderStats {
    int drawCalls = 0;
    std::uint64_t triangles = 0;
    int materialChanges = 0;   // program and uniform set-ups
    int visibleRenderers = 0;  // mesh renderers that passed culling (filled by RenderSystem)
    int culledRenderers = 0;
    int particles = 0;
    int uiDrawCalls = 0;  // of the drawCalls, those of the interface
    int uiQuads = 0;
};

// Everything that stays the same through one frame.
struct FrameSetup {
    int width = 0;
    int height = 0;
    Color clearColor{0, 0, 0, 1};
    glm::mat4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f};
    // The sun shines along sunDirection; sunColor already carries its intensity (black: none).
    Vector3 sunDirection{0, -1, 0};
    Color sunColor{0, 0, 0, 1};
    Color ambientSky{0, 0, 0, 1};  // times the ambient intensity
    Color ambientGround{0, 0, 0, 1};
    bool fog = false;
    Color fogColor{0, 0, 0, 1};
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    // The world bend (see WorldBend::Apply): horizontal forward and right axes of the camera.
    Vector3 bendForward{0, 0, 1};
    Vector3 bendRight{1, 0, 0};
    float xBend = 0.0f, yBend = 0.0f, xBias = 0.0f, yBias = 0.0f;
};

// Draws what RenderSystem decided to draw, in the order it says. A material set stays in
// force for the draws that follow it.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual void SetTarget(const RenderTarget& target) = 0;
    virtual void BeginFrame(const FrameSetup& frame) = 0;  // binds the target and clears it
    virtual void SetMaterial(const Material& material) = 0;
    virtual void DrawMesh(const MeshPtr& mesh, const glm::mat4& model) = 0;
    // Camera-facing quads already placed in world space: four vertices each, corners in order.
    virtual void DrawQuads(const Vertex* vertices, std::size_t quadCount) = 0;
    // The interface over the finished world: no depth, blended, quads four corners each.
    virtual void DrawUi(const UiVertex* vertices, const UiBatch* batches, std::size_t batchCount) = 0;
    virtual void EndFrame() = 0;
    // The last frame's picture, rows top to bottom; false when there is none (null backend).
    virtual bool ReadPixels(Texture& out) = 0;
    // False when nothing would come of the next frame: no picture and no figures anybody
    // reads. The render system then neither culls nor sorts, and the frame's figures are 0.
    virtual bool WantsFrame() const { return true; }

    const RenderStats& stats() const { return stats_; }

protected:
    RenderStats stats_;
};

}  // namespace engine
