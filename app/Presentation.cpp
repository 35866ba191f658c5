/*
 * Builds a renderer over one of three backends (GL, GL on demand, or a counting one that needs no
 * window) and steps it frame by frame. RenderSystem owns the backend; the raw pointers kept here
 * reach the mode's own switches, and a null one means the mode lacks that backend. A frame runs
 * BeginFrame, the rendering by the caller, then EndFrame.
 */
#include "app/Presentation.h"

#include "app/OnDemandBackend.h"

#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

// Defined here because the owned types are only forward-declared in the header.
Presentation::~Presentation() {
    renderer_.reset();  // GL objects go before their context
    window_.reset();
}

std::unique_ptr<Presentation> Presentation::Create(engine::Engine& engine, Mode mode, std::string* error, int width,
                                                   int height) {
    std::unique_ptr<Presentation> presentation(new Presentation());
    presentation->mode_ = mode;
    if (mode == Mode::Null) {
        auto counter = std::make_unique<engine::NullRenderBackend>();
        // Counting stays off until CountLastFrame turns it on, so ordinary headless frames leave
        // the figures alone.
        counter->SetCounting(false);
        presentation->null_ = counter.get();
        presentation->renderer_ = std::make_unique<engine::RenderSystem>(engine, std::move(counter));
        return presentation;
    }
    engine::WindowOptions options;
    options.offscreen = mode != Mode::Window;
    options.width = width;
    options.height = height;
    presentation->window_ = engine::Window::Open(options, error);
    if (!presentation->window_) return nullptr;
    auto backend = engine::GlRenderBackend::Create(presentation->window_->glLoader(), error);
    // Dropping the half-built object also closes the window opened above.
    if (!backend) return nullptr;
    presentation->gl_ = backend.get();
    std::unique_ptr<engine::RenderBackend> drawing = std::move(backend);
    if (mode == Mode::Pictures) {
        auto onDemand = std::make_unique<OnDemandBackend>(std::move(drawing));
        onDemand->CountFrames(false);
        presentation->onDemand_ = onDemand.get();
        drawing = std::move(onDemand);
    }
    presentation->renderer_ = std::make_unique<engine::RenderSystem>(engine, std::move(drawing));
    return presentation;
}

void Presentation::BeginFrame(engine::Input& input, bool picture) {
    // Decided before the frame is rendered, since EndFrame asks the backend whether it drew.
    if (onDemand_) onDemand_->DrawFrames(picture);
    if (!window_) {
        input.NewFrame();
        return;
    }
    window_->PollEvents(input);
    // Read again on each frame because a window can change size. Rendering takes the drawable
    // size, while input takes the window's own size; the two may differ on a high-density display.
    engine::RenderTarget target = renderer_->target();
    target.width = window_->drawableWidth();
    target.height = window_->drawableHeight();
    renderer_->SetTarget(target);
    input.SetScreenSize(window_->width(), window_->height());
}

void Presentation::EndFrame() {
    // A frame the on-demand backend skipped has no new picture, so it is neither swapped nor
    // counted in framesDrawn_.
    if (!window_ || (onDemand_ && !onDemand_->drewLastFrame())) return;
    window_->Swap();
    ++framesDrawn_;
}

void Presentation::WaitForPicture() {
    if (gl_) gl_->Finish();
}

void Presentation::PresentEmptyFrame() {
    // Goes to the backend directly, past RenderSystem::Render, so no scene is drawn and
    // framesDrawn_ stays as it was.
    engine::RenderBackend& backend = renderer_->backend();
    engine::FrameSetup frame;
    frame.width = renderer_->target().width;
    frame.height = renderer_->target().height;
    backend.BeginFrame(frame);
    backend.EndFrame();
    WaitForPicture();
    if (window_) window_->Swap();
}

bool Presentation::SaveScreenshot(const std::string& path) { return renderer_->SavePng(path); }

void Presentation::CountLastFrame() {
    if (null_) null_->SetCounting(true);
    if (onDemand_) {
        onDemand_->DrawFrames(false);
        onDemand_->CountFrames(true);
    }
    // Renders the scene as it now stands a second time, with counting on and drawing off. In the
    // Window and Offscreen modes neither pointer is set and nothing happens.
    if (null_ || onDemand_) renderer_->Render();
}

std::string Presentation::Describe() const {
    if (!window_) return "no window";
    return std::string(window_->offscreen() ? "off-screen " : "window, ") + window_->glVersion();
}
