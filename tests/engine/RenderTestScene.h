/*
 * Builds what a rendering test needs in an engine passed in by the caller: a camera with a known
 * background colour, a single-box mesh, and an object that draws a given mesh with a given
 * material. AddCamera and AddRenderer return the new component, so a test can go on adjusting it
 * or reach its object.
 */
#pragma once
// Small scenes for the renderer's tests: a camera, a sun and boxes.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <string>

namespace rendertest {

inline engine::Camera* AddCamera(engine::Engine& engine, const engine::Vector3& position,
                                 const engine::Vector3& euler = engine::Vector3(0.0f)) {
    engine::GameObject* object = engine.CreateGameObject("Camera");
    object->tag = "MainCamera";
    object->transform().localPosition = position;
    object->transform().localRotation = engine::Euler(euler);
    auto* camera = object->AddComponent<engine::Camera>();
    // Opaque blue differs from the white that BoxMesh uses by default.
    camera->clearColor = {0.0f, 0.0f, 1.0f, 1.0f};
    return camera;
}

inline engine::MeshPtr BoxMesh(const engine::Vector3& size = engine::Vector3(1.0f),
                               const engine::Color& color = {1, 1, 1, 1}) {
    return engine::MeshBuilder().Box(engine::Vector3(0.0f), size, color).Build("box");
}

inline engine::MeshRenderer* AddRenderer(engine::Engine& engine, const engine::Vector3& position,
                                         engine::MeshPtr mesh, engine::MaterialPtr material,
                                         const std::string& name = "Box") {
    engine::GameObject* object = engine.CreateGameObject(name);
    object->transform().localPosition = position;
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    // Both handles are by-value parameters, so moving them leaves the handles a caller passed by
    // name untouched.
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    return renderer;
}

}  // namespace rendertest
