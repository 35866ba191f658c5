#pragma once
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"

#include <memory>

// Draws through a real backend only on the frames asked for and counts the others as the null
// backend does, so that a headless picture costs its own frame and not every frame before it.
// Meshes and textures are uploaded by version, so a frame drawn after many counted ones still
// finds everything that changed in between.
class OnDemandBackend final : public engine::RenderBackend {
public:
    explicit OnDemandBackend(std::unique_ptr<engine::RenderBackend> drawing) : drawing_(std::move(drawing)) {}

    // Whether the next frame is drawn; until the next call.
    void DrawFrames(bool draw) { draw_ = draw; }
    bool drewLastFrame() const { return current_ == drawing_.get(); }
    // Whether the frames not drawn are counted (else they cost nothing).
    void CountFrames(bool count) { counting_.SetCounting(count); }
    bool WantsFrame() const override { return draw_ || counting_.WantsFrame(); }

    void SetTarget(const engine::RenderTarget& target) override {
        drawing_->SetTarget(target);
        counting_.SetTarget(target);
    }
    void BeginFrame(const engine::FrameSetup& frame) override {
        current_ = draw_ ? drawing_.get() : static_cast<engine::RenderBackend*>(&counting_);
        current_->BeginFrame(frame);
    }
    void SetMaterial(const engine::Material& material) override { current_->SetMaterial(material); }
    void DrawMesh(const engine::MeshPtr& mesh, const glm::mat4& model) override { current_->DrawMesh(mesh, model); }
    void DrawQuads(const engine::Vertex* vertices, std::size_t quadCount) override {
        current_->DrawQuads(vertices, quadCount);
    }
    void DrawUi(const engine::UiVertex* vertices, const engine::UiBatch* batches, std::size_t batchCount) override {
        current_->DrawUi(vertices, batches, batchCount);
    }
    void EndFrame() override {
        current_->EndFrame();
        stats_ = current_->stats();
    }
    // Only a drawn frame has a picture: a counted one never hands back an older frame's.
    bool ReadPixels(engine::Texture& out) override { return drewLastFrame() && drawing_->ReadPixels(out); }

private:
    std::unique_ptr<engine::RenderBackend> drawing_;
    engine::NullRenderBackend counting_;
    engine::RenderBackend* current_ = &counting_;
    bool draw_ = false;
};
