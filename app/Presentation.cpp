/*
 * Ties the engine's renderer to a window, an off-screen context or no display. Create opens the
 * window first, because the GL backend is built from that window's loader, then hands the backend
 * to the render system. A frame runs BeginFrame, drawing through renderer(), then EndFrame; with
 * no window, the first only starts a new input frame and the last does nothing.
 */
#include "app/Presentation.h"

#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

Presentation::~Presentation() {
    renderer_.reset();  // GL objects go before their context
    window_.reset();
}

std::unique_ptr<Presentation> Presentation::Create(engine::Engine& engine, Mode mode, std::string* error, int width,
                                                   int height) {
    std::unique_ptr<Presentation> presentation(new Presentation());
    presentation->mode_ = mode;
    if (mode == Mode::Null) {
        presentation->renderer_ =
            std::make_unique<engine::RenderSystem>(engine, std::make_unique<engine::NullRenderBackend>());
        return presentation;
    }
    engine::WindowOptions options;
    options.offscreen = mode == Mode::Offscreen;
    options.width = width;
    options.height = height;
    presentation->window_ = engine::Window::Open(options, error);
    if (!presentation->window_) return nullptr;
    auto backend = engine::GlRenderBackend::Create(presentation->window_->glLoader(), error);
    if (!backend) return nullptr;
    // Taken before the move below empties backend; the pointer stays good for as long as renderer_
    // holds the backend.
    presentation->gl_ = backend.get();
    presentation->renderer_ = std::make_unique<engine::RenderSystem>(engine, std::move(backend));
    return presentation;
}

void Presentation::BeginFrame(engine::Input& input) {
    if (!window_) {
        input.NewFrame();
        return;
    }
    window_->PollEvents(input);
    // Read again on each frame, so a resize reaches the next picture. Drawing uses the drawable
    // size and input the window size, since the two can differ on high-density displays.
    engine::RenderTarget target = renderer_->target();
    target.width = window_->drawableWidth();
    target.height = window_->drawableHeight();
    renderer_->SetTarget(target);
    input.SetScreenSize(window_->width(), window_->height());
}

void Presentation::EndFrame() {
    if (window_) window_->Swap();
}

void Presentation::WaitForPicture() {
    if (gl_) gl_->Finish();
}

void Presentation::PresentEmptyFrame() {
    // Talks to the backend directly, so the render system's scene work stays out of the measured
    // floor.
    engine::RenderBackend& backend = renderer_->backend();
    engine::FrameSetup frame;
    frame.width = renderer_->target().width;
    frame.height = renderer_->target().height;
    backend.BeginFrame(frame);
    backend.EndFrame();
    WaitForPicture();
    EndFrame();
}

bool Presentation::SaveScreenshot(const std::string& path) { return renderer_->SavePng(path); }

std::string Presentation::Describe() const {
    if (!window_) return "no window";
    return std::string(window_->offscreen() ? "off-screen " : "window, ") + window_->glVersion();
}
