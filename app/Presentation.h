#pragma once
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
class Input;
class GlRenderBackend;
class NullRenderBackend;
class RenderSystem;
class Window;
}  // namespace engine

class OnDemandBackend;

// How frames reach the player: a window with the GL renderer, an off-screen GL context (for
// screenshots without a display) that draws every frame or only the frames a picture needs, or
// nothing at all (headless runs count draw calls only).
class Presentation {
public:
    enum class Mode { Window, Offscreen, Pictures, Null };

    ~Presentation();
    // Null with a reason in `error` when a window or GL context was asked for and failed.
    static std::unique_ptr<Presentation> Create(engine::Engine& engine, Mode mode, std::string* error, int width = 480,
                                                int height = 800);

    Mode mode() const { return mode_; }
    // Window events (or the injected ones) become this frame's input. `picture`: this frame's
    // picture is wanted (a Pictures presentation draws only such frames).
    void BeginFrame(engine::Input& input, bool picture);
    void EndFrame();
    // Blocks until the GL picture issued so far is drawn (for timing); nothing without GL.
    void WaitForPicture();
    // A frame that only clears, waited for and presented: the floor of any frame's cost.
    void PresentEmptyFrame();
    bool SaveScreenshot(const std::string& path);
    // Headless frames without a picture are neither drawn nor counted: this counts the last
    // frame again, so that the renderer's figures tell what it would have drawn.
    void CountLastFrame();
    engine::RenderSystem& renderer() { return *renderer_; }
    std::string Describe() const;
    long framesDrawn() const { return framesDrawn_; }  // pictures made, in a window or off-screen

private:
    Presentation() = default;
    Mode mode_ = Mode::Null;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::RenderSystem> renderer_;
    engine::GlRenderBackend* gl_ = nullptr;  // owned by renderer_
    OnDemandBackend* onDemand_ = nullptr;    // owned by renderer_, in Pictures mode
    engine::NullRenderBackend* null_ = nullptr;  // owned by renderer_, in Null mode
    long framesDrawn_ = 0;
};
