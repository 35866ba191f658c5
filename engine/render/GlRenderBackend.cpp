/*
 * Draws the world and the UI with OpenGL. After Create, a frame runs from BeginFrame through
 * SetMaterial with its DrawMesh and DrawQuads calls, then DrawUi, to EndFrame; SetTarget must have
 * given a size before the first one. Meshes and textures are uploaded when first drawn, and again
 * when their version changes, into maps keyed by address with a weak owner beside each entry. The
 * fields of state_ mirror what GL has set so that repeated calls are skipped, which means code
 * that changes such a setting directly must also update state_.
 */
#include "engine/render/GlRenderBackend.h"

#include "engine/core/Log.h"
#include "engine/render/detail/GlShaders.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine {
namespace {

// GL objects of a dead mesh or texture can linger this long, about 5 seconds at 60 frames a
// second.
constexpr int kSweepEveryFrames = 300;

struct Attribute {
    GLuint location;
    GLint size;  // floats
    // In bytes from the start of the vertex. GL takes it as a pointer, but reads it as an offset
    // while a buffer is bound to GL_ARRAY_BUFFER.
    std::size_t offset;
};

// Records the layout in the bound vertex array, together with the buffer bound to GL_ARRAY_BUFFER
// at that moment, so the caller binds both first.
void EnableAttributes(const GlApi& gl, GLsizei stride, std::initializer_list<Attribute> attributes) {
    for (const Attribute& a : attributes) {
        gl.EnableVertexAttribArray(a.location);
        gl.VertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(a.offset));
    }
}

// The locations 0 to 3 must agree with the inputs of the world shaders. 3 + 3 + 4 + 2 floats make
// the 48 bytes asserted here; a new field in Vertex needs a new entry too.
void SetUpVertexLayout(const GlApi& gl) {
    static_assert(sizeof(Vertex) == 48, "the vertex layout below follows engine::Vertex");
    EnableAttributes(gl, sizeof(Vertex),
                     {{0, 3, offsetof(Vertex, position)},
                      {1, 3, offsetof(Vertex, normal)},
                      {2, 4, offsetof(Vertex, color)},
                      {3, 2, offsetof(Vertex, uv)}});
}

// The same location numbers carry other data than in the world layout (1 is uv here, normal
// there), so a UI vertex array only fits the UI program.
void SetUpUiVertexLayout(const GlApi& gl) {
    EnableAttributes(gl, sizeof(UiVertex),
                     {{0, 2, offsetof(UiVertex, position)},
                      {1, 2, offsetof(UiVertex, uv)},
                      {2, 4, offsetof(UiVertex, color)},
                      {3, 1, offsetof(UiVertex, glyph)}});
}

// Drops the alpha; a material's colour, which needs it, is sent with Uniform4f instead.
void Uniform(const GlApi& gl, GLint location, const Color& c) { gl.Uniform3f(location, c.r, c.g, c.b); }
void Uniform(const GlApi& gl, GLint location, const Vector3& v) { gl.Uniform3f(location, v.x, v.y, v.z); }

}  // namespace

// On failure the half-built backend is destroyed here, so the destructor has to cope with whatever
// Initialise had made by then.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(GlLoadFunction load, std::string* error) {
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
    if (!backend->Initialise(load, error)) return nullptr;
    return backend;
}

bool GlRenderBackend::Initialise(GlLoadFunction load, std::string* error) {
    if (!gl_.Load(load, error)) return false;
    // GetString gives null when no context is current on this thread, which is the first point
    // where that shows.
    const char* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
    if (!version) {
        if (error) *error = "no current GL context";
        return false;
    }
    // ES contexts report a version such as "OpenGL ES 3.0", desktop ones start with the number.
    // The result picks the shader dialect, so it must be known before the programs are built.
    gles_ = std::strncmp(version, "OpenGL ES", 9) == 0;
    for (int kind = 0; kind < kShaderKinds; ++kind)
        for (int textured = 0; textured < 2; ++textured)
            if (!BuildProgram(static_cast<ShaderKind>(kind), textured, programs_[kind][textured], error)) return false;

    gl_.GenVertexArrays(1, &quadVao_);
    gl_.GenBuffers(1, &quadVbo_);
    gl_.GenBuffers(1, &quadIbo_);
    gl_.BindVertexArray(quadVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    SetUpVertexLayout(gl_);
    // The index buffer binding belongs to the vertex array, so it is made while quadVao_ is bound
    // and lasts after the unbinding below. The GL_ARRAY_BUFFER binding does not, which is why
    // DrawQuads binds quadVbo_ again.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    gl_.BindVertexArray(0);

    if (!BuildUiProgram(error)) return false;
    gl_.GenVertexArrays(1, &uiVao_);
    gl_.GenBuffers(1, &uiVbo_);
    gl_.GenBuffers(1, &uiIbo_);
    gl_.BindVertexArray(uiVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    SetUpUiVertexLayout(gl_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    gl_.BindVertexArray(0);
    {
        // One opaque white pixel, bound by DrawUi when a batch lacks sprites or glyphs, so both
        // samplers have a texture. It is uploaded by TextureFor on first use, like other textures.
        auto white = std::make_shared<Texture>();
        white->name = "white";
        white->width = white->height = 1;
        white->pixels = {255, 255, 255, 255};
        white->mipmaps = false;
        white_ = white;
    }

    gl_.Enable(GL_DEPTH_TEST);
    // Equal depths pass, so a surface drawn again in the same place is not rejected as it would be
    // with GL's default, GL_LESS.
    gl_.DepthFunc(GL_LEQUAL);
    gl_.CullFace(GL_BACK);
    // Negative values pull fragments towards the viewer. SetMaterial enables this for shadows
    // alone, so that a shadow lying on a surface wins the depth test against it.
    gl_.PolygonOffset(-1.0f, -2.0f);
    // Unit 0 stays the active one between calls: SetMaterial binds its texture without choosing a
    // unit.
    gl_.ActiveTexture(GL_TEXTURE0);
    if (gl_.GetError() != GL_NO_ERROR) {
        if (error) *error = "GL error while setting up the renderer";
        return false;
    }
    return true;
}

// Returns 0 on failure, with the compiler's log in `error`, cut to the 1023 characters that fit
// the buffer.
GLuint GlRenderBackend::Compile(GLenum type, const std::string& source, std::string* error) {
    const GLuint shader = gl_.CreateShader(type);
    const char* text = source.c_str();
    gl_.ShaderSource(shader, 1, &text, nullptr);
    gl_.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not compile: ") + log;
    gl_.DeleteShader(shader);
    return 0;
}

GLuint GlRenderBackend::LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                    std::string* error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return 0;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        gl_.DeleteShader(vertex);
        return 0;
    }
    const GLuint id = gl_.CreateProgram();
    gl_.AttachShader(id, vertex);
    gl_.AttachShader(id, fragment);
    gl_.LinkProgram(id);
    // Deleting an attached shader only marks it; GL frees it when the program goes. Doing it
    // before the status check covers both a linked and a failed program.
    gl_.DeleteShader(vertex);
    gl_.DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl_.GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl_.GetProgramInfoLog(id, sizeof log, nullptr, log);
        if (error) *error = std::string("program does not link: ") + log;
        gl_.DeleteProgram(id);
        return 0;
    }
    return id;
}

bool GlRenderBackend::BuildUiProgram(std::string* error) {
    ui_.id = LinkProgram(GlUiVertexShader(gles_), GlUiFragmentShader(gles_), error);
    if (!ui_.id) return false;
    ui_.targetSize = gl_.GetUniformLocation(ui_.id, "uTargetSize");
    gl_.UseProgram(ui_.id);
    // Samplers hold texture unit numbers, and uniforms keep their values in the program, so
    // setting them once is enough. DrawUi must bind sprites to unit 0 and glyphs to unit 1 to
    // match.
    gl_.Uniform1i(gl_.GetUniformLocation(ui_.id, "uSprites"), 0);
    gl_.Uniform1i(gl_.GetUniformLocation(ui_.id, "uGlyphs"), 1);
    return true;
}

bool GlRenderBackend::BuildProgram(ShaderKind kind, bool textured, Program& p, std::string* error) {
    p.id = LinkProgram(GlVertexShader(kind, textured, gles_), GlFragmentShader(kind, textured, gles_), error);
    if (!p.id) return false;
    // A name the shader does not use gives -1, and GL ignores uniform calls for location -1. That
    // lets one list of names serve each shader kind, textured or not.
    auto at = [&](const char* name) { return gl_.GetUniformLocation(p.id, name); };
    p.viewProj = at("uViewProj");
    p.model = at("uModel");
    p.normalMatrix = at("uNormalMatrix");
    p.cameraPos = at("uCameraPos");
    p.bendForward = at("uBendForward");
    p.bendRight = at("uBendRight");
    p.bend = at("uBend");
    p.skyRotation = at("uSkyRotation");
    p.color = at("uColor");
    p.emission = at("uEmission");
    p.texture = at("uTexture");
    p.sunDirection = at("uSunDirection");
    p.sunColor = at("uSunColor");
    p.ambientSky = at("uAmbientSky");
    p.ambientGround = at("uAmbientGround");
    p.fog = at("uFog");
    p.fogColor = at("uFogColor");
    // Uniform calls act on the program in use, so it has to be selected before its sampler is set.
    gl_.UseProgram(p.id);
    gl_.Uniform1i(p.texture, 0);
    return true;
}

// The GL context must still be current here, so the window has to outlive the backend.
GlRenderBackend::~GlRenderBackend() {
    for (auto& [mesh, gpu] : meshes_) {
        gl_.DeleteVertexArrays(1, &gpu.vao);
        gl_.DeleteBuffers(1, &gpu.vbo);
        gl_.DeleteBuffers(1, &gpu.ibo);
    }
    for (auto& [texture, gpu] : textures_) gl_.DeleteTextures(1, &gpu.id);
    // If loading the functions failed, the pointers may be null; the maps above are then empty, so
    // nothing was called through them. Past this point, ids of 0 mark objects that were never
    // made.
    if (!gl_.DeleteProgram) return;  // never initialised
    for (auto& variants : programs_)
        for (Program& p : variants)
            if (p.id) gl_.DeleteProgram(p.id);
    if (ui_.id) gl_.DeleteProgram(ui_.id);
    if (uiVao_) gl_.DeleteVertexArrays(1, &uiVao_);
    if (uiVbo_) gl_.DeleteBuffers(1, &uiVbo_);
    if (uiIbo_) gl_.DeleteBuffers(1, &uiIbo_);
    if (quadVao_) gl_.DeleteVertexArrays(1, &quadVao_);
    if (quadVbo_) gl_.DeleteBuffers(1, &quadVbo_);
    if (quadIbo_) gl_.DeleteBuffers(1, &quadIbo_);
    ReleaseTarget();
}

void GlRenderBackend::SetTarget(const RenderTarget& target) {
    target_ = target;
    if (target.kind == RenderTarget::Kind::Screen) {
        // Resets framebuffer_ to 0, which is the window's own framebuffer, so BeginFrame and
        // ReadPixels need no separate case for the screen.
        ReleaseTarget();
        return;
    }
    // The three objects are made once and kept; each further off-screen target only gives them new
    // storage of the new size, and the old contents are lost.
    if (!framebuffer_) {
        gl_.GenFramebuffers(1, &framebuffer_);
        gl_.GenRenderbuffers(1, &colorBuffer_);
        gl_.GenRenderbuffers(1, &depthBuffer_);
    }
    gl_.BindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, target.width, target.height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.width, target.height);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Write("render: off-screen target ", target.width, "x", target.height, " is incomplete");
}

void GlRenderBackend::ReleaseTarget() {
    if (!framebuffer_) return;
    // GL falls back to framebuffer 0 when the bound one is deleted. The ids are zeroed below so
    // that nothing binds a deleted name and SetTarget knows to make new ones.
    gl_.DeleteFramebuffers(1, &framebuffer_);
    gl_.DeleteRenderbuffers(1, &colorBuffer_);
    gl_.DeleteRenderbuffers(1, &depthBuffer_);
    framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
}

// `wanted` is 0 or 1; a cached value that is neither makes the next call reach GL whatever is
// asked.
void GlRenderBackend::SetFlag(int& cached, int wanted, GLenum capability) {
    if (cached == wanted) return;
    cached = wanted;
    if (wanted) {
        gl_.Enable(capability);
    } else {
        gl_.Disable(capability);
    }
}

void GlRenderBackend::BeginFrame(const FrameSetup& frame) {
    // Kept as a copy because UseProgram and SetMaterial read it later in the frame.
    frame_ = frame;
    // The new number makes each program's frameSetUp out of date, so the frame-wide uniforms are
    // sent again on first use.
    ++frameNumber_;
    stats_ = {};
    program_ = nullptr;
    material_ = nullptr;
    if (frameNumber_ % kSweepEveryFrames == 0) DropDeadResources();

    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.Viewport(0, 0, target_.width, target_.height);
    // The picture stays opaque: only the clear writes alpha.
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // A clear obeys the depth mask, and UI or blended materials leave it off; without this line
    // the last frame's depths would survive the clear.
    gl_.DepthMask(GL_TRUE);
    state_.depthWrite = 1;
    gl_.ClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void GlRenderBackend::UseProgram(Program& p) {
    // program_ tells the draw calls where their uniforms are, while state_.program mirrors what GL
    // has selected. The first can be null while the second still holds, as after BeginFrame.
    program_ = &p;
    if (state_.program != p.id) {
        gl_.UseProgram(p.id);
        state_.program = p.id;
    }
    // Uniforms stay with their program, so the frame's camera, light and fog colour go out once
    // per program and frame: ten materials sharing one program send them once.
    if (p.frameSetUp == frameNumber_) return;
    p.frameSetUp = frameNumber_;
    gl_.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(frame_.viewProjection));
    Uniform(gl_, p.cameraPos, frame_.cameraPosition);
    Uniform(gl_, p.bendForward, frame_.bendForward);
    Uniform(gl_, p.bendRight, frame_.bendRight);
    Uniform(gl_, p.sunDirection, frame_.sunDirection);
    Uniform(gl_, p.sunColor, frame_.sunColor);
    Uniform(gl_, p.ambientSky, frame_.ambientSky);
    Uniform(gl_, p.ambientGround, frame_.ambientGround);
    Uniform(gl_, p.fogColor, frame_.fogColor);
}

void GlRenderBackend::SetBlend(BlendMode mode) {
    const int wanted = static_cast<int>(mode);
    if (state_.blend == wanted) return;
    state_.blend = wanted;
    if (mode == BlendMode::Opaque) {
        gl_.Disable(GL_BLEND);
        return;
    }
    gl_.Enable(GL_BLEND);
    // With source alpha 0.25, additive blending adds a quarter of the source to the full
    // destination, while alpha blending keeps only 0.75 of the destination.
    gl_.BlendFunc(GL_SRC_ALPHA, mode == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

// Has to come before DrawMesh and DrawQuads in each frame, and again after DrawUi: they draw
// nothing while program_ is null. Frame uniforms go out through UseProgram, the material's own
// ones here.
void GlRenderBackend::SetMaterial(const Material& m) {
    ++stats_.materialChanges;
    material_ = &m;
    Program& p = programs_[static_cast<int>(m.shader)][m.texture ? 1 : 0];
    UseProgram(p);

    const Color& c = m.color;
    gl_.Uniform4f(p.color, c.r, c.g, c.b, c.a);
    Uniform(gl_, p.emission, m.emission);
    if (m.bend) {
        gl_.Uniform4f(p.bend, frame_.xBend, frame_.yBend, frame_.xBias, frame_.yBias);
    } else {
        // Uniforms keep the last material's values, so a material that does not bend must send
        // zeros to undo them.
        gl_.Uniform4f(p.bend, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The third number switches fog on, and needs both the frame and the material to ask for it.
    gl_.Uniform3f(p.fog, frame_.fogStart, frame_.fogEnd, frame_.fog && m.fog ? 1.0f : 0.0f);
    if (m.shader == ShaderKind::Sky) gl_.Uniform1f(p.skyRotation, m.GetFloat("_Rotation") * Mathf::Deg2Rad);
    // TextureFor does not bind a texture that is already uploaded, so its result is bound here.
    if (m.texture) gl_.BindTexture(GL_TEXTURE_2D, TextureFor(m.texture));

    SetBlend(m.blend);
    // Blended surfaces and the sky are tested against depth but leave none behind, so things drawn
    // after them are not hidden by them.
    const int depthWrite = m.blend == BlendMode::Opaque && m.shader != ShaderKind::Sky ? 1 : 0;
    if (state_.depthWrite != depthWrite) {
        gl_.DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
        state_.depthWrite = depthWrite;
    }
    // Other shader kinds are drawn from both sides.
    SetFlag(state_.cull, m.shader == ShaderKind::Lit || m.shader == ShaderKind::Unlit ? 1 : 0, GL_CULL_FACE);
    SetFlag(state_.polygonOffset, m.shader == ShaderKind::Shadow ? 1 : 0, GL_POLYGON_OFFSET_FILL);
}

void GlRenderBackend::SetModel(const glm::mat4& model) {
    const glm::mat3 linear(model);
    gl_.UniformMatrix4fv(program_->model, 1, GL_FALSE, glm::value_ptr(model));
    // Under uneven scaling, normals need the inverse transpose to stay perpendicular: a scale of
    // (2, 1, 1) must multiply a normal's x by 0.5, not 2.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    gl_.UniformMatrix3fv(program_->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // The view mirrors the world (see Camera::ViewMatrix), so outward faces, counter-clockwise
    // in the world, reach the screen clockwise; a mirroring model turns them back.
    const int clockwise = glm::determinant(linear) < 0.0f ? 0 : 1;
    // A scale of (-1, 1, 1) has determinant -1, so counter-clockwise faces become the front ones
    // for that model and culling still removes the back.
    if (state_.clockwise != clockwise) {
        gl_.FrontFace(clockwise ? GL_CW : GL_CCW);
        state_.clockwise = clockwise;
    }
}

const GlRenderBackend::GpuMesh& GlRenderBackend::Upload(const MeshPtr& mesh) {
    // Makes an empty entry for a mesh not seen before. An entry left by a dead mesh at the same
    // address is reused: its GL objects stay and get new contents below.
    GpuMesh& gpu = meshes_[mesh.get()];
    // A dead owner means another mesh now lives at that address.
    if (gpu.vao && !gpu.owner.expired() && gpu.version == mesh->version()) return gpu;
    if (!gpu.vao) {
        gl_.GenVertexArrays(1, &gpu.vao);
        gl_.GenBuffers(1, &gpu.vbo);
        gl_.GenBuffers(1, &gpu.ibo);
        gl_.BindVertexArray(gpu.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        SetUpVertexLayout(gl_);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    } else {
        // The vertex array brings its index buffer along, but the vertex buffer must be bound by
        // hand, or the upload below would overwrite another one.
        gl_.BindVertexArray(gpu.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    // The upload has changed GL's binding, so the mirror must follow, or DrawMesh would trust a
    // stale value.
    state_.vao = gpu.vao;
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                   mesh->vertices.data(), GL_STATIC_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                   mesh->indices.data(), GL_STATIC_DRAW);
    // A weak reference, so the cache does not keep the mesh alive and can tell when it has died.
    gpu.owner = mesh;
    gpu.version = mesh->version();
    gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
    return gpu;
}

// A coverage texture samples as white with its one channel as alpha, as an RGBA one would.
void GlRenderBackend::SwizzleWhiteWithAlpha(bool on) {
    // Acts on the bound texture. Switching it off matters as well: the same GL texture may have
    // held coverage before and be filled with RGBA pixels now.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, on ? GL_ONE : GL_RED);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, on ? GL_ONE : GL_GREEN);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, on ? GL_ONE : GL_BLUE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, on ? GL_RED : GL_ALPHA);
}

// Returns the GL texture, uploading it if it is new, changed or left by a dead owner. An upload
// binds it on the active unit, so callers choose the unit first.
GLuint GlRenderBackend::TextureFor(const TexturePtr& texture) {
    GpuTexture& gpu = textures_[texture.get()];
    if (gpu.id && !gpu.owner.expired() && gpu.version == texture->version) return gpu.id;
    if (!gpu.id) gl_.GenTextures(1, &gpu.id);
    gpu.owner = texture;
    // Stored before the pixels are checked, so a broken texture is not tried again on each draw,
    // only once its version changes.
    gpu.version = texture->version;
    gl_.BindTexture(GL_TEXTURE_2D, gpu.id);
    const bool rgba = texture->format == Texture::Format::rgba;
    const std::size_t row = static_cast<std::size_t>(texture->width) * BytesPerPixel(texture->format);
    std::vector<std::uint8_t> made;  // of a texture that keeps no pixels, let go once uploaded
    // When remaking fails, `made` is emptied and the empty stored pixels are used, which leads to
    // the magenta case below.
    if (texture->pixels.empty() && texture->remakePixels && !texture->remakePixels(made)) made.clear();
    const std::vector<std::uint8_t>& pixels = made.empty() ? texture->pixels : made;
    // The size comparison keeps the uploads below from reading past the end. Sizes of zero or less
    // are caught first, so the product is not formed from a negative number.
    if (texture->width <= 0 || texture->height <= 0 || pixels.size() < row * texture->height) {
        const std::uint8_t magenta[4] = {255, 0, 255, 255};  // a broken picture shows as such
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
        // GL's default filter expects mipmaps, and a texture without them would not sample
        // properly.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        SwizzleWhiteWithAlpha(false);
        return gpu.id;
    }
    // Pictures are stored top row first; texture coordinate v = 0 is the bottom row. Sent a row
    // at a time from the bottom up rather than through a flipped copy: an atlas is 16 MB.
    const GLenum format = rgba ? GL_RGBA : GL_RED;
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Null pixels only reserve the storage; the loop fills it. With height 4, y = 0 takes stored
    // row 3 and y = 3 takes stored row 0.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, texture->width, texture->height, 0, format,
                   GL_UNSIGNED_BYTE, nullptr);
    for (int y = 0; y < texture->height; ++y)
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, texture->width, 1, format, GL_UNSIGNED_BYTE,
                          pixels.data() + row * static_cast<std::size_t>(texture->height - 1 - y));
    SwizzleWhiteWithAlpha(!rgba);
    if (texture->mipmaps) {
        // The smaller levels are computed from the full-size one, so this has to follow the row
        // uploads.
        gl_.GenerateMipmap(GL_TEXTURE_2D);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Textures with mipmaps tile; those without are clamped, so filtering at an edge does not mix
    // in the opposite side.
    const GLint wrap = texture->mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.id;
}

void GlRenderBackend::DrawMesh(const MeshPtr& mesh, const glm::mat4& model) {
    if (!program_ || !mesh || mesh->indices.empty()) return;
    // Upload may bind the mesh's vertex array itself and records it in state_, so the check below
    // then finds nothing to do.
    const GpuMesh& gpu = Upload(mesh);
    SetModel(model);
    if (state_.vao != gpu.vao) {
        gl_.BindVertexArray(gpu.vao);
        state_.vao = gpu.vao;
    }
    gl_.DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::uint64_t>(gpu.indexCount / 3);
}

// Takes four vertices per quad, already in world space, and draws them in one call. Each call
// overwrites the buffer from its start; GL still draws earlier calls with the data they were
// given.
void GlRenderBackend::DrawQuads(const Vertex* vertices, std::size_t quadCount) {
    if (!program_ || quadCount == 0) return;
    if (state_.vao != quadVao_) {
        gl_.BindVertexArray(quadVao_);
        state_.vao = quadVao_;
    }
    // Not part of the vertex array: a mesh upload or DrawUi may have left another buffer bound,
    // and the writes below go to the bound one.
    gl_.BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    GrowQuadIndices(quadCount, quadCapacity_, sizeof(Vertex));
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quadCount * 4 * sizeof(Vertex)), vertices);
    SetModel(glm::mat4(1.0f));
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += 2 * quadCount;
}

// With the quad buffers bound: room for `quadCount` quads, with their indices.
void GlRenderBackend::GrowQuadIndices(std::size_t quadCount, std::size_t& capacity, std::size_t vertexSize) {
    if (quadCount <= capacity) return;
    // Starts at 256 and doubles, so 600 quads give 1024 and slow growth does not reallocate each
    // time.
    capacity = std::max<std::size_t>(256, capacity);
    while (capacity < quadCount) capacity *= 2;
    // The world and the UI share this list but have their own capacity and GL buffers, so it may
    // already be long enough when one of the buffers is not. Quad 2 gets the indices 8, 9, 10, 8,
    // 10, 11.
    if (quadIndices_.size() < capacity * 6) {
        quadIndices_.resize(capacity * 6);
        static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
        for (std::size_t q = 0; q < capacity; ++q)
            for (int i = 0; i < 6; ++i) quadIndices_[q * 6 + i] = static_cast<std::uint32_t>(q * 4) + kQuad[i];
    }
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * 6 * sizeof(std::uint32_t)),
                   quadIndices_.data(), GL_STATIC_DRAW);
    // Reserves room without contents, so the caller writes its vertices after this call.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * 4 * vertexSize), nullptr, GL_STREAM_DRAW);
}

void GlRenderBackend::DrawUi(const UiVertex* vertices, const UiBatch* batches, std::size_t batchCount) {
    std::size_t quads = 0;
    // The highest end among the batches, not their sum: one batch with firstQuad 10 and quadCount
    // 5 needs 15 quads uploaded, since its indices count from the start of the buffer.
    for (std::size_t i = 0; i < batchCount; ++i)
        quads = std::max<std::size_t>(quads, batches[i].firstQuad + batches[i].quadCount);
    if (quads == 0) return;
    gl_.BindVertexArray(uiVao_);
    state_.vao = uiVao_;
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    GrowQuadIndices(quads, uiCapacity_, sizeof(UiVertex));
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads * 4 * sizeof(UiVertex)), vertices);

    gl_.UseProgram(ui_.id);
    state_.program = ui_.id;
    program_ = nullptr;  // the next world material sets its program up again
    material_ = nullptr;
    gl_.Uniform2f(ui_.targetSize, static_cast<float>(target_.width), static_cast<float>(target_.height));
    // Batches paint over each other and the world in list order. This switch is not mirrored in
    // state_, so it must be turned on again at the end.
    gl_.Disable(GL_DEPTH_TEST);
    SetBlend(BlendMode::Alpha);
    if (state_.depthWrite != 0) {
        gl_.DepthMask(GL_FALSE);
        state_.depthWrite = 0;
    }
    SetFlag(state_.cull, 0, GL_CULL_FACE);
    SetFlag(state_.polygonOffset, 0, GL_POLYGON_OFFSET_FILL);

    bool scissor = false;
    for (std::size_t i = 0; i < batchCount; ++i) {
        const UiBatch& batch = batches[i];
        if (batch.quadCount == 0) continue;
        // Glyphs go first so that unit 0 is the active one again afterwards. TextureFor runs after
        // the unit is chosen, so an upload also lands on the right unit.
        gl_.ActiveTexture(GL_TEXTURE1);
        gl_.BindTexture(GL_TEXTURE_2D, TextureFor(batch.glyphs ? batch.glyphs : white_));
        gl_.ActiveTexture(GL_TEXTURE0);
        gl_.BindTexture(GL_TEXTURE_2D, TextureFor(batch.sprites ? batch.sprites : white_));
        // The test is only switched when it changes, but the box is set for each clipped batch. On
        // a target 800 high, clipY 100 with clipHeight 50 gives a lower edge of 650.
        if (batch.clip != scissor) {
            scissor = batch.clip;
            scissor ? gl_.Enable(GL_SCISSOR_TEST) : gl_.Disable(GL_SCISSOR_TEST);
        }
        // Scissor boxes count from the bottom row.
        if (batch.clip)
            gl_.Scissor(batch.clipX, target_.height - batch.clipY - batch.clipHeight, batch.clipWidth, batch.clipHeight);
        // The last argument is a byte offset into the index buffer: firstQuad 10 starts at 10 * 6
        // * 4 = 240.
        gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        ++stats_.uiDrawCalls;
        stats_.uiQuads += static_cast<int>(batch.quadCount);
        stats_.triangles += 2 * batch.quadCount;
    }
    // A clear obeys the scissor box, so leaving the test on would confine the next BeginFrame's
    // clear to the last clip.
    if (scissor) gl_.Disable(GL_SCISSOR_TEST);
    gl_.Enable(GL_DEPTH_TEST);
}

void GlRenderBackend::EndFrame() {
    const GLenum error = gl_.GetError();
    if (error != GL_NO_ERROR && !errorReported_) {
        errorReported_ = true;  // once: a broken state would flood the log every frame
        Log::Write("render: GL error 0x", std::hex, error, " in frame ", std::dec, frameNumber_);
    }
    // GL can hold several error flags and returns one per call; emptying them keeps this frame's
    // errors from being blamed on the next frame or on ReadPixels.
    while (gl_.GetError() != GL_NO_ERROR) {
    }
}

void GlRenderBackend::Finish() { gl_.Finish(); }

// Copies the current target into `out` as RGBA, top row first. For the screen this must happen
// before Window::Swap, after which the back buffer's contents are undefined.
bool GlRenderBackend::ReadPixels(Texture& out) {
    const int w = target_.width, h = target_.height;
    if (w <= 0 || h <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    out.width = w;
    out.height = h;
    out.pixels.resize(row * h);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL reads bottom row first.
    readRow_.resize(row);
    // Swaps rows from the outside in through a spare row. With h = 5, rows 0 and 4 and rows 1 and
    // 3 change places, and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* top = out.pixels.data() + row * y;
        std::uint8_t* bottom = out.pixels.data() + row * (h - 1 - y);
        std::memcpy(readRow_.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, readRow_.data(), row);
    }
    return gl_.GetError() == GL_NO_ERROR;
}

// Frees the GL objects of meshes and textures whose owners are gone, as only the weak references
// here reveal it. Entries whose address was reused meanwhile have a live owner again and stay.
void GlRenderBackend::DropDeadResources() {
    std::erase_if(meshes_, [&](const auto& entry) {
        const GpuMesh& gpu = entry.second;
        if (!gpu.owner.expired()) return false;
        gl_.DeleteVertexArrays(1, &gpu.vao);
        gl_.DeleteBuffers(1, &gpu.vbo);
        gl_.DeleteBuffers(1, &gpu.ibo);
        // GL may hand out the deleted name again, and a matching mirror would then skip the
        // binding of the new vertex array; ~0u forces it.
        if (state_.vao == gpu.vao) state_.vao = ~0u;
        return true;
    });
    std::erase_if(textures_, [&](const auto& entry) {
        if (!entry.second.owner.expired()) return false;
        gl_.DeleteTextures(1, &entry.second.id);
        return true;
    });
}

}  // namespace engine
