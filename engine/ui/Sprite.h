#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

// A region of a texture (usually of the interface atlas) drawn by an Image.
struct Sprite {
    std::string name;
    TexturePtr texture;
    Vector2 uvMin{0.0f, 0.0f};  // texture coordinates, v grows downwards (rows top to bottom)
    Vector2 uvMax{1.0f, 1.0f};
    Vector2 size{0.0f};         // natural size in canvas units (reference pixels)
    // Nine-slice borders in canvas units: left, bottom, right, top. Zero: not sliceable.
    Vector4 border{0.0f};
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
