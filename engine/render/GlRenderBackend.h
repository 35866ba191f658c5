#pragma once
#include "engine/render/GlApi.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Draws with OpenGL ES 3.0 (or desktop GL 3.3 core): two programs per shader kind (with and
// without a texture: most materials have none, and sampling is dear on a software rasteriser), mesh
// buffers kept per mesh and re-sent when its version changes, textures sent on first use.
// Needs its context current for its whole life.
class GlRenderBackend final : public RenderBackend {
public:
    // Null (with the reason in `error`) when a function is missing or a program fails to build.
    static std::unique_ptr<GlRenderBackend> Create(GlLoadFunction load, std::string* error = nullptr);
    ~GlRenderBackend() override;

    void SetTarget(const RenderTarget& target) override;
    void BeginFrame(const FrameSetup& frame) override;
    void SetMaterial(const Material& material) override;
    void DrawMesh(const MeshPtr& mesh, const glm::mat4& model) override;
    void DrawQuads(const Vertex* vertices, std::size_t quadCount) override;
    void DrawUi(const UiVertex* vertices, const UiBatch* batches, std::size_t batchCount) override;
    void EndFrame() override;
    bool ReadPixels(Texture& out) override;
    // Waits until the GPU has drawn everything issued (for timing).
    void Finish();

    bool isGles() const { return gles_; }
    std::size_t cachedMeshCount() const { return meshes_.size(); }
    std::size_t cachedTextureCount() const { return textures_.size(); }

private:
    struct Program {
        GLuint id = 0;
        GLint viewProj, model, normalMatrix, cameraPos, bendForward, bendRight, bend, skyRotation;
        GLint color, emission, texture, sunDirection, sunColor, ambientSky, ambientGround, fog, fogColor;
        std::uint64_t frameSetUp = 0;  // the frame whose shared uniforms it holds
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    struct UiProgram {
        GLuint id = 0;
        GLint targetSize = -1;
    };
    struct State {
        int blend = -1;
        int depthWrite = -1;
        int cull = -1;
        int polygonOffset = -1;
        int clockwise = -1;
        GLuint vao = ~0u;
        GLuint program = ~0u;
    };

    GlRenderBackend() = default;
    bool Initialise(GlLoadFunction load, std::string* error);
    bool BuildProgram(ShaderKind kind, bool textured, Program& program, std::string* error);
    GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string* error);
    bool BuildUiProgram(std::string* error);
    void GrowQuadIndices(std::size_t quadCount, std::size_t& capacity, std::size_t vertexSize);
    GLuint Compile(GLenum type, const std::string& source, std::string* error);
    void UseProgram(Program& program);
    const GpuMesh& Upload(const MeshPtr& mesh);
    GLuint TextureFor(const TexturePtr& texture);
    void SwizzleWhiteWithAlpha(bool on);
    void SetModel(const glm::mat4& model);
    void DropDeadResources();
    void ReleaseTarget();
    void SetBlend(BlendMode mode);
    void SetFlag(int& cached, int wanted, GLenum capability);

    GlApi gl_;
    bool gles_ = false;
    static constexpr int kShaderKinds = 5;
    Program programs_[kShaderKinds][2];  // untextured, textured
    Program* program_ = nullptr;
    const Material* material_ = nullptr;
    FrameSetup frame_;
    std::uint64_t frameNumber_ = 0;
    State state_;

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;

    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    std::size_t quadCapacity_ = 0;
    std::vector<std::uint32_t> quadIndices_;

    UiProgram ui_;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::size_t uiCapacity_ = 0;
    TexturePtr white_;

    RenderTarget target_;
    GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    std::vector<std::uint8_t> readRow_;
    bool errorReported_ = false;
};

}  // namespace engine
