/*
 * Keeps a material's settings: the constructor picks defaults that suit the shader kind, and the
 * setters and getters reach further values by name. Named values sit in small lists searched from
 * the front, and two colour names lead to the public fields instead.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {
namespace {
// Atomic, so materials made on different threads still draw different numbers.
std::atomic<std::uint32_t> nextId{1};
}

Material::Material(std::string name, ShaderKind shader) : name(std::move(name)), shader(shader), id_(nextId++) {
    // These are only starting values in public fields, so an additive particle material sets
    // `blend` afterwards.
    if (shader == ShaderKind::Shadow || shader == ShaderKind::Particle) {
        blend = BlendMode::Alpha;
        renderQueue = 3000;
    }
    if (shader == ShaderKind::Sky) {
        renderQueue = 1000;
        fog = false;
        bend = false;
    }
}

// Overwriting an existing entry keeps each name in the list once, which is why the getters can
// stop at the first match.
void Material::SetFloat(std::string_view property, float value) {
    for (auto& p : floats_)
        if (p.name == property) {
            p.value = value;
            return;
        }
    floats_.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property, float fallback) const {
    for (const auto& p : floats_)
        if (p.name == property) return p.value;
    return fallback;
}

bool Material::HasFloat(std::string_view property) const {
    for (const auto& p : floats_)
        if (p.name == property) return true;
    return false;
}

void Material::SetColor(std::string_view property, const Color& value) {
    // Stored in the field alone, so code using the name and code using `color` see the same value.
    if (property == "_Color") {
        color = value;
        return;
    }
    if (property == "_EmissionColor") {
        emission = value;
        return;
    }
    for (auto& p : colors_)
        if (p.name == property) {
            p.value = value;
            return;
        }
    colors_.push_back({std::string(property), value});
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") return color;
    if (property == "_EmissionColor") return emission;
    for (const auto& p : colors_)
        if (p.name == property) return p.value;
    // An unknown name gives transparent black, which a caller can't tell from a colour stored with
    // that value.
    return Color{0, 0, 0, 0};
}

}  // namespace engine
