/*
 * Hands out materials from one cache and creates the scene objects that carry meshes. Materials
 * are made on first request and then shared by name, so setting a colour through one request
 * changes it for whatever uses that name. MeshObject builds on Node and falls back to the shared
 * lit material.
 */
#include "game/content/models/ModelKit.h"

#include "engine/render/MeshRenderer.h"

#include <map>

namespace model {
namespace {

struct SharedMaterials {
    engine::MaterialPtr lit, unlit;
    std::map<std::string, engine::MaterialPtr> named;
};

SharedMaterials& Shared() {
    static SharedMaterials materials;
    return materials;
}

// `kind` counts only when the key is new. The callers' "Glow/" and "Transparent/" prefixes keep
// equal names of different kinds apart.
engine::MaterialPtr Named(const std::string& key, engine::ShaderKind kind) {
    auto& slot = Shared().named[key];
    if (!slot) slot = engine::MakeMaterial(key, kind);
    return slot;
}

}  // namespace

engine::MaterialPtr LitMaterial() {
    if (!Shared().lit) Shared().lit = engine::MakeMaterial("VertexLit", engine::ShaderKind::Lit);
    return Shared().lit;
}

engine::MaterialPtr UnlitMaterial() {
    if (!Shared().unlit) Shared().unlit = engine::MakeMaterial("VertexUnlit", engine::ShaderKind::Unlit);
    return Shared().unlit;
}

engine::MaterialPtr GlowMaterial(const std::string& name, const engine::Color& emission) {
    auto material = Named("Glow/" + name, engine::ShaderKind::Lit);
    // Set on each call, not just at creation, so the latest caller's emission wins.
    material->emission = emission;
    return material;
}

engine::MaterialPtr TransparentMaterial(const std::string& name, const engine::Color& color) {
    auto material = Named("Transparent/" + name, engine::ShaderKind::Unlit);
    material->blend = engine::BlendMode::Alpha;
    material->renderQueue = 3000;
    material->color = color;
    return material;
}

// Empties the cache; the next request makes a new material, and changes to it don't reach
// renderers that hold the old one.
void ResetSharedMaterials() { Shared() = SharedMaterials{}; }

engine::GameObject* MeshObject(const std::string& name, engine::MeshPtr mesh, engine::GameObject* parent,
                               engine::MaterialPtr material) {
    engine::GameObject* object = Node(name, parent, engine::Vector3(0.0f));
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = material ? std::move(material) : LitMaterial();
    return object;
}

engine::GameObject* Node(const std::string& name, engine::GameObject* parent, const engine::Vector3& localPosition,
                         const engine::Vector3& localEuler) {
    engine::GameObject* object = engine::GameObject::Create(name);
    if (parent) object->transform().SetParent(&parent->transform(), false);
    // Set after parenting, so the position and rotation are relative to the parent.
    object->transform().localPosition = localPosition;
    object->transform().localRotation = engine::Euler(localEuler);
    return object;
}

}  // namespace model
