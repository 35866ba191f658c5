#pragma once
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
class Input;
class GlRenderBackend;
class RenderSystem;
class Window;
}  // namespace engine

// How frames reach the player: a window with the GL renderer, an off-screen GL context (for
// screenshots without a display), or nothing at all (headless runs count draw calls only).
class Presentation {
public:
    enum class Mode { Window, Offscreen, Null };

    ~Presentation();
    // Null with a reason in `error` when a window or GL context was asked for and failed.
    static std::unique_ptr<Presentation> Create(engine::Engine& engine, Mode mode, std::string* error, int width = 480,
                                                int height = 800);

    Mode mode() const { return mode_; }
    // Window events (or the injected ones) become this frame's input.
    void BeginFrame(engine::Input& input);
    void EndFrame();
    // Blocks until the GL picture issued so far is drawn (for timing); nothing without GL.
    void WaitForPicture();
    // A frame that only clears, waited for and presented: the floor of any frame's cost.
    void PresentEmptyFrame();
    bool SaveScreenshot(const std::string& path);
    engine::RenderSystem& renderer() { return *renderer_; }
    std::string Describe() const;

private:
    Presentation() = default;
    Mode mode_ = Mode::Null;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::RenderSystem> renderer_;
    engine::GlRenderBackend* gl_ = nullptr;  // owned by renderer_
};
