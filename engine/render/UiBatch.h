#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>

namespace engine {

// One corner of an interface quad, already in target pixels (origin top left, y down).
// `glyph` picks the texture it samples: 0 the batch's sprite picture, 1 its glyph page.
struct UiVertex {
    Vector2 position{0.0f};
    Vector2 uv{0.0f};  // v grows downwards, as the pictures' rows do
    Color color{1, 1, 1, 1};
    float glyph = 0.0f;
};

// A run of quads drawn with one call: the same two pictures and the same clip.
struct UiBatch {
    TexturePtr sprites;  // may be null: quads sampling it get white
    TexturePtr glyphs;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    bool clip = false;  // scissor to the rectangle below, in target pixels, origin top left
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};

}  // namespace engine
