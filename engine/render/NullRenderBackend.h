#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing, counts like the GL backend: headless runs and tests. With counting off it
// wants no frames at all (a headless run that reads no figures until its end).
class NullRenderBackend final : public RenderBackend {
public:
    void SetCounting(bool counting) { counting_ = counting; }
    bool WantsFrame() const override { return counting_; }

    void SetTarget(const RenderTarget&) override {}
    void BeginFrame(const FrameSetup&) override { stats_ = {}; }
    void SetMaterial(const Material&) override { ++stats_.materialChanges; }
    void DrawMesh(const MeshPtr& mesh, const glm::mat4&) override {
        ++stats_.drawCalls;
        stats_.triangles += mesh->triangleCount();
    }
    void DrawQuads(const Vertex*, std::size_t quadCount) override {
        ++stats_.drawCalls;
        stats_.triangles += 2 * quadCount;
    }
    void DrawUi(const UiVertex*, const UiBatch* batches, std::size_t batchCount) override {
        for (std::size_t i = 0; i < batchCount; ++i) {
            // Empty batches count for nothing: batches of 4, 0 and 2 quads give 2 draw calls, 6
            // quads and 12 triangles.
            if (batches[i].quadCount == 0) continue;
            ++stats_.drawCalls;
            ++stats_.uiDrawCalls;
            stats_.uiQuads += static_cast<int>(batches[i].quadCount);
            stats_.triangles += 2 * batches[i].quadCount;
        }
    }
    void EndFrame() override {}
    bool ReadPixels(Texture&) override { return false; }

private:
    bool counting_ = true;
};

}  // namespace engine
