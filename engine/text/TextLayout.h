#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Where a block of text sits in its box.
enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// How one label is set. Sizes are in canvas units (reference pixels).
struct TextStyle {
    std::string font;  // a registered font name; empty: the default face
    float size = 24.0f;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // break lines at the box width (else only at "\n")
    bool richText = true;   // <color=name|#rrggbb[aa]>...</color>
    bool bestFit = false;   // shrink from maxSize down to minSize until the text fits the box
    float minSize = 10.0f;
    float maxSize = 40.0f;
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f;  // drawn under the fill, in outlineColor
    Color outlineColor{0.11f, 0.15f, 0.25f, 1.0f};
    Vector2 shadowOffset{0.0f, 0.0f};  // a hard drop shadow; (0,0): none. y grows downwards
    Color shadowColor{0.11f, 0.15f, 0.25f, 0.8f};
};

// One glyph picture placed in its box. Box coordinates: origin at the top left corner of the
// box, y growing downwards. The picture is white with coverage in alpha; tint it by `color`.
struct GlyphQuad {
    Vector2 min{0.0f};
    Vector2 max{0.0f};
    Vector2 uvMin{0.0f};
    Vector2 uvMax{0.0f};
    Color color{1, 1, 1, 1};
    int page = 0;  // atlas page
    int character = 0;  // index of the first character it shows (code points, tags left out)
    int line = 0;       // line it sits on, from 0
};

// A laid-out label: quads in drawing order (shadows and outlines before fills).
struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    float usedSize = 0.0f;        // the size finally set (smaller than asked with best fit)
    Vector2 extent{0.0f};         // width and height the lines take
    int lineCount = 0;
    int missingGlyphs = 0;        // characters no registered face (fallbacks included) has
    bool overflow = false;        // lines wider or taller than the box at usedSize
    bool truncated = false;       // the text was longer than TextSystem::kMaxCharacters
    void Clear() {
        quads.clear();
        usedSize = 0.0f;
        extent = Vector2(0.0f);
        lineCount = 0;
        missingGlyphs = 0;
        overflow = false;
        truncated = false;
    }
};

}  // namespace engine
