#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which program draws a material.
enum class ShaderKind : std::uint8_t {
    Lit,       // vertex colours x colour x texture, sun + hemisphere ambient, fog, world bend
    Unlit,     // colour and texture only, still fogged and bent (signs, lights, backdrop)
    Sky,       // a gradient dome that turns with "_Rotation" (degrees), never fogged
    Shadow,    // a soft dark blob, alpha blended
    Particle,  // camera-facing quads, additive or alpha blended
};

enum class BlendMode : std::uint8_t { Opaque, Alpha, Additive };

// How a surface looks. Shared between renderers; changing a property changes every renderer
// that uses the material (the sky's rotation, a traffic light's colour, the backdrop's alpha).
class Material {
public:
    explicit Material(std::string name, ShaderKind shader = ShaderKind::Lit);

    std::string name;
    ShaderKind shader;
    BlendMode blend = BlendMode::Opaque;
    Color color{1, 1, 1, 1};
    TexturePtr texture;
    Color emission{0, 0, 0, 1};  // added after lighting: lit windows, traffic lights
    bool bend = true;            // follows the world bend
    bool fog = true;
    int renderQueue = 2000;      // larger draws later; transparent materials use 3000

    // Named properties, for materials driven by game code ("_Rotation" of the sky, …).
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasFloat(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);  // "_Color" is `color`
    Color GetColor(std::string_view property) const;

    // Unique per material, for batching draw calls.
    std::uint32_t id() const { return id_; }

private:
    struct FloatProperty {
        std::string name;
        float value;
    };
    struct ColorProperty {
        std::string name;
        Color value;
    };
    std::vector<FloatProperty> floats_;
    std::vector<ColorProperty> colors_;
    std::uint32_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string name, ShaderKind shader = ShaderKind::Lit) {
    return std::make_shared<Material>(std::move(name), shader);
}

}  // namespace engine
