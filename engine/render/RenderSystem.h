#pragma once
#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class ParticleSystem;

// Drawn over the finished world every frame, also when no camera is looking (the interface).
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(RenderBackend& backend, const RenderTarget& target) = 0;
};

// Draws the world every frame through a backend: the enabled mesh renderers of active objects
// that may be in the main camera's view (the world bend taken into account): opaque ones by
// render queue, material and mesh (in the order meshes were made), then the sky, then
// transparent ones and particles by queue and back to front. Draws alike in all that go in the
// order their renderers were made: never by address, which changes with every allocation.
// A frame the backend does not want (a headless run that reads no figures) costs nothing:
// no culling, no sorting.
// Also advances every playing particle system in game time.
//
// Construct it after the engine and destroy it before (it registers itself as a system); a GL
// backend must be destroyed while its window is open. A windowed loop:
//
//   auto window = Window::Open(WindowOptions{}, &error);     // null: no display or no GL
//   Engine engine(...);
//   RenderSystem renderer(engine, GlRenderBackend::Create(window->glLoader(), &error));
//   each frame:
//     window->PollEvents(Input::Current());
//     renderer.SetTarget({RenderTarget::Kind::Screen, window->drawableWidth(), window->drawableHeight()});
//     engine.Tick(dt);                 // draws
//     renderer.SavePng(path);          // when a screenshot is due: before Swap
//     window->Swap();
//
// Headless: RenderSystem renderer(engine, std::make_unique<NullRenderBackend>()), and
// Input::Current().NewFrame() once per frame after injecting the script's events.
class RenderSystem final : public EngineSystem {
public:
    RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Where frames go (the screen by default, 480x800: set the window's drawable size).
    void SetTarget(const RenderTarget& target);
    const RenderTarget& target() const { return target_; }
    // One overlay at most; null removes it.
    void SetOverlay(RenderOverlay* overlay) { overlay_ = overlay; }

    void Frame(float unscaledDeltaTime) override;  // particle systems
    void Render() override;                        // one frame

    // Figures of the last frame.
    const RenderStats& stats() const { return stats_; }
    RenderBackend& backend() { return *backend_; }

    // The last frame as drawn (call before the window's Swap); empty with the null backend.
    Texture ReadPixels();
    // Writes the last frame as a PNG file; false if there is no picture or no file.
    bool SavePng(const std::string& path);

private:
    struct DrawItem {
        const Material* material;
        const MeshPtr* mesh;               // or
        const ParticleSystem* particles;
        glm::mat4 model;
        float depth;  // along the camera's view, for back-to-front order
        std::uint32_t order;  // of making, among this frame's draws
    };

    bool SetUpFrame(FrameSetup& frame, const Camera*& camera) const;
    void Collect(const FrameSetup& frame, const Camera& camera);
    void Draw(const DrawItem& item, const Camera& camera);
    void DrawParticles(const ParticleSystem& system, const Camera& camera);

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    RenderTarget target_;
    RenderOverlay* overlay_ = nullptr;
    RenderStats stats_;
    MaterialPtr defaultParticleMaterial_;
    // Reused every frame, so that a steady frame does not touch the heap.
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> sky_;
    std::vector<DrawItem> transparent_;
    std::vector<Vertex> quadVertices_;
};

}  // namespace engine
