// Camera, light, fog settings and the world bend: the small parts a scene sets up for the renderer.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {
namespace {

template <class T>
T* FirstEnabled(bool preferMainCamera) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    if (preferMainCamera) {
        if (T* main = engine->FindObjectOfType<T>(
                [](const T& t) { return t.enabled() && t.gameObject().CompareTag("MainCamera"); }))
            return main;
    }
    return engine->FindObjectOfType<T>([](const T& t) { return t.enabled(); });
}

}  // namespace

glm::mat4 Camera::ViewMatrix() const {
    // The camera sees its +x on the right and +y up while it looks along +z (the world is
    // shown left-handed, so a step to +x is a step to the right). GL's camera space looks
    // down -z, hence the flipped z; it mirrors the picture, so front faces turn clockwise.
    const Transform& t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), std::max(aspect, 0.01f), nearClip, farClip);
}

Camera* Camera::main() { return FirstEnabled<Camera>(true); }

Vector3 Light::direction() const { return glm::normalize(transform().rotation() * Vector3(0, 0, 1)); }

Light* Light::sun() { return FirstEnabled<Light>(false); }

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() { Current() = RenderSettings{}; }

WorldBend* WorldBend::Current() { return FirstEnabled<WorldBend>(false); }

Vector3 WorldBend::Apply(const Vector3& p, const Vector3& camera, const Vector3& forward, float xBend, float yBend,
                         float xBias, float yBias) {
    Vector3 flat(forward.x, 0.0f, forward.z);
    const float length = glm::length(flat);
    flat = length > 1e-6f ? flat / length : Vector3(0, 0, 1);
    const Vector3 right(flat.z, 0.0f, -flat.x);
    const float ahead = glm::dot(p - camera, flat);
    const float dx = std::max(ahead - xBias, 0.0f), dy = std::max(ahead - yBias, 0.0f);
    return p + right * (xBend * dx * dx * 0.001f) - Vector3(0.0f, yBend * dy * dy * 0.001f, 0.0f);
}

}  // namespace engine
