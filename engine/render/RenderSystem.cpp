/*
 * Turns the scene into an ordered series of backend calls, once per frame. Frame gathers and
 * advances the particle systems, and Render later draws from that same list, so Frame has to run
 * first. Render takes the camera, light, fog and bend into a FrameSetup, lets Collect cull and
 * sort the scene into three lists, then issues them between BeginFrame and EndFrame with the
 * overlay last. The lists hold bare pointers into scene objects and are good only for the Render
 * call that filled them.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Culling.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"

#include <algorithm>

namespace engine {
namespace {

// Either condition is enough: an opaque blend at queue 2500 still counts as opaque, at 2501 it is
// sorted with the transparent draws.
bool IsTransparent(const Material& m) { return m.blend != BlendMode::Opaque || m.renderQueue > 2500; }

// Alpha stays as it was and nothing is clamped: {0.5, 0.5, 0.5, 1} scaled by 3 gives {1.5, 1.5,
// 1.5, 1}.
Color Scaled(const Color& c, float scale) { return {c.r * scale, c.g * scale, c.b * scale, c.a}; }

}  // namespace

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    defaultParticleMaterial_ = MakeMaterial("Default-Particle", ShaderKind::Particle);
    // The default target has to be handed over here: SetTarget skips a target equal to the current
    // one, so a caller asking for a 480x800 screen would never reach the backend.
    backend_->SetTarget(target_);
    engine_.AddSystem(this);
}

RenderSystem::~RenderSystem() { engine_.RemoveSystem(this); }

void RenderSystem::SetTarget(const RenderTarget& target) {
    if (target.kind == target_.kind && target.width == target_.width && target.height == target_.height) return;
    target_ = target;
    backend_->SetTarget(target_);
}

void RenderSystem::Frame(float) {
    engine_.FindObjectsOfType(particleSystems_);
    // Not the function's argument, which is unscaled time: particles follow game time.
    const float dt = Time::deltaTime();
    for (ParticleSystem* system : particleSystems_)
        if (system->enabled()) system->Simulate(dt);
}

// Returns false when there is no main camera; by then only the size is filled in, and the defaults
// left in `frame` clear the picture to opaque black.
bool RenderSystem::SetUpFrame(FrameSetup& frame, const Camera*& camera) const {
    frame.width = target_.width;
    frame.height = target_.height;
    camera = Camera::main();
    if (!camera) return false;
    const Transform& eye = camera->transform();
    // A target of height 0 would divide by zero; 480x800 gives 0.6.
    const float aspect = static_cast<float>(target_.width) / static_cast<float>(std::max(target_.height, 1));
    frame.clearColor = camera->clearColor;
    frame.viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    frame.cameraPosition = eye.position();

    if (const Light* sun = Light::sun()) {
        frame.sunDirection = sun->direction();
        frame.sunColor = Scaled(sun->color, sun->intensity);
    } else {
        frame.sunColor = Color{0, 0, 0, 1};
    }
    const RenderSettings& settings = RenderSettings::Current();
    frame.ambientSky = Scaled(settings.ambientSkyColor, settings.ambientIntensity);
    frame.ambientGround = Scaled(settings.ambientGroundColor, settings.ambientIntensity);
    frame.fog = settings.fog;
    frame.fogColor = settings.fogColor;
    frame.fogStart = settings.fogStartDistance;
    frame.fogEnd = settings.fogEndDistance;

    // The same axes as WorldBend::Apply: the camera's forward flattened onto the ground.
    const Vector3 forward = eye.forward();
    // Dropping y keeps the bend independent of pitch: forward (0, -0.6, 0.8) flattens to (0, 0,
    // 0.8) and normalises to (0, 0, 1). A camera looking straight down leaves no length to divide
    // by, so +z stands in.
    Vector3 flat(forward.x, 0.0f, forward.z);
    const float length = glm::length(flat);
    frame.bendForward = length > 1e-6f ? flat / length : Vector3(0, 0, 1);
    // A quarter turn on the ground: forward (0, 0, 1) gives right (1, 0, 0), and forward (1, 0, 0)
    // gives (0, 0, -1).
    frame.bendRight = Vector3(frame.bendForward.z, 0.0f, -frame.bendForward.x);
    if (const WorldBend* bend = WorldBend::Current()) {
        frame.xBend = bend->xBend;
        frame.yBend = bend->yBend;
        frame.xBias = bend->xBias;
        frame.yBias = bend->yBias;
    }
    return true;
}

// Adds to the counters in stats_, which Render must have zeroed beforehand.
void RenderSystem::Collect(const FrameSetup& frame, const Camera& camera) {
    const Frustum frustum(frame.viewProjection);
    const Vector3 eye = frame.cameraPosition;
    const Vector3 forward = camera.transform().forward();
    opaque_.clear();
    sky_.clear();
    transparent_.clear();

    const FrameSetup unbent;  // for materials that stay straight
    engine_.FindObjectsOfType(renderers_);
    // Renderers come in the order they were made, then particle systems in theirs: that place
    // is the last word between draws alike in all else, so that no address decides what covers what.
    std::uint32_t order = 0;
    for (MeshRenderer* renderer : renderers_) {
        // Counted before the tests below; skipped renderers leave gaps, which do no harm because
        // only the relative order is compared.
        ++order;
        if (!renderer->enabled() || !renderer->mesh || !renderer->material || renderer->mesh->triangleCount() == 0)
            continue;
        const Material& material = *renderer->material;
        std::uint64_t version = 0;
        const glm::mat4 model = renderer->transform().localToWorldMatrix(version);
        const Bounds& world = renderer->worldBounds_.Get(renderer->mesh->bounds(), model, version);
        // Culling tests the place where the bend will draw the object, since the bend can carry it
        // into or out of view.
        const Bounds reach = BendBounds(world, material.bend ? frame : unbent);
        if (!frustum.Intersects(reach)) {
            ++stats_.culledRenderers;
            continue;
        }
        ++stats_.visibleRenderers;
        // Depth is measured along the view axis, not as straight distance: a centre at (3, 0, 4)
        // from an eye looking along +z has depth 4, not 5. Transparency is asked first below, so a
        // blended sky material goes to transparent_.
        const DrawItem item{&material, &renderer->mesh, nullptr, model, glm::dot(world.center() - eye, forward), order};
        (IsTransparent(material) ? transparent_ : material.shader == ShaderKind::Sky ? sky_ : opaque_).push_back(item);
    }

    for (const ParticleSystem* system : particleSystems_) {
        // The list dates from Frame, so enabled and active states are checked again at drawing
        // time.
        if (!system->enabled() || system->aliveCount() == 0 || !system->gameObject().activeInHierarchy()) continue;
        const Material* material = system->material ? system->material.get() : defaultParticleMaterial_.get();
        const float depth = glm::dot(system->transform().position() - eye, forward);
        // A whole system is one draw with one depth, that of its transform; its particles are not
        // sorted among themselves. Its null mesh may only go into transparent_, because
        // opaqueOrder dereferences the mesh.
        transparent_.push_back({material, nullptr, system, glm::mat4(1.0f), depth, ++order});
        stats_.particles += system->aliveCount();
    }

    // Opaque: by queue, then nearest first, so that hidden pixels fail the depth test before
    // they are shaded; the software rasteriser spends its time shading, not switching
    // materials. Equally far things share set-ups by material and mesh, then keep the order
    // they were made in.
    auto opaqueOrder = [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        // Compared exactly: a tolerance would make the order inconsistent, which std::sort does
        // not allow.
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
        if ((*a.mesh)->id() != (*b.mesh)->id()) return (*a.mesh)->id() < (*b.mesh)->id();
        return a.order < b.order;
    };
    std::sort(opaque_.begin(), opaque_.end(), opaqueOrder);
    std::sort(sky_.begin(), sky_.end(), opaqueOrder);
    // std::sort, not stable_sort: that one takes a heap buffer every frame. Ties fall back to
    // the material, so that equally far things still batch.
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        // Farthest first, the reverse of the opaque order, so that nearer surfaces blend over what
        // lies behind: depth 9 is drawn before depth 4.
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
        return a.order < b.order;
    });
}

void RenderSystem::Render() {
    stats_ = {};
    FrameSetup frame;
    const Camera* camera = nullptr;
    if (!backend_->WantsFrame()) {
        // Begun and ended all the same, so that the backend knows this frame made nothing.
        frame.width = target_.width;
        frame.height = target_.height;
        backend_->BeginFrame(frame);
        backend_->EndFrame();
        return;
    }
    if (!SetUpFrame(frame, camera)) {
        backend_->BeginFrame(frame);  // nothing to look through: a cleared picture
        if (overlay_) overlay_->DrawOverlay(*backend_, target_);
        backend_->EndFrame();
        stats_ = backend_->stats();
        return;
    }
    Collect(frame, *camera);
    // Kept aside because the backend's own figures replace stats_ after EndFrame.
    const int visible = stats_.visibleRenderers, culled = stats_.culledRenderers, particles = stats_.particles;

    backend_->BeginFrame(frame);
    // Null matches no item, so the first draw of every frame sets its material, whatever the
    // overlay left in force the frame before.
    const Material* current = nullptr;
    // The sky lies on the far plane and fills only what the opaque world left uncovered, so
    // it goes after it whatever its queue: most of its pixels are never shaded.
    for (const auto* list : {&opaque_, &sky_, &transparent_}) {
        for (const DrawItem& item : *list) {
            if (item.material != current) {
                backend_->SetMaterial(*item.material);
                current = item.material;
            }
            Draw(item, *camera);
        }
    }
    if (overlay_) overlay_->DrawOverlay(*backend_, target_);
    backend_->EndFrame();

    stats_ = backend_->stats();
    stats_.visibleRenderers = visible;
    stats_.culledRenderers = culled;
    stats_.particles = particles;
}

void RenderSystem::Draw(const DrawItem& item, const Camera& camera) {
    if (item.particles) {
        DrawParticles(*item.particles, camera);
    } else {
        backend_->DrawMesh(*item.mesh, item.model);
    }
}

void RenderSystem::DrawParticles(const ParticleSystem& system, const Camera& camera) {
    const Quaternion turn = camera.transform().rotation();
    // The camera looks along its +z, so the turned -z is a normal facing the viewer.
    const Vector3 right = turn * Vector3(1, 0, 0), up = turn * Vector3(0, 1, 0), back = turn * Vector3(0, 0, -1);
    static constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const int count = system.aliveCount();
    quadVertices_.resize(static_cast<std::size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        const ParticleSystem::Particle& p = system.particle(i);
        // Corners lie at ±1, so half the size gives the full edge: size 3 reaches 1.5 each way.
        const float half = system.Size(p) * 0.5f;
        const Color color = system.ColorOf(p);
        for (int corner = 0; corner < 4; ++corner) {
            Vertex& v = quadVertices_[static_cast<std::size_t>(i) * 4 + corner];
            v.position = p.position + right * (kCorner[corner][0] * half) + up * (kCorner[corner][1] * half);
            v.normal = back;
            v.color = color;
            // Maps -1..1 to 0..1: corner (-1, 1) gets uv (0, 1).
            v.uv = Vector2(kCorner[corner][0] * 0.5f + 0.5f, kCorner[corner][1] * 0.5f + 0.5f);
        }
    }
    backend_->DrawQuads(quadVertices_.data(), static_cast<std::size_t>(count));
}

Texture RenderSystem::ReadPixels() {
    Texture picture;
    picture.name = "frame";
    // A failed read also drops the name set above, and the width of 0 is what tells SavePng there
    // is no picture.
    if (!backend_->ReadPixels(picture)) picture = Texture{};
    return picture;
}

bool RenderSystem::SavePng(const std::string& path) {
    const Texture picture = ReadPixels();
    return picture.width > 0 && WritePng(picture, path);
}

}  // namespace engine
