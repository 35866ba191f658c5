#pragma once
#include "engine/core/Component.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/UiTypes.h"

#include <cstddef>

namespace engine {

class UiMesh;

// Changes the corners of one graphic after it is built (gradients, tints); a component on the
// graphic's own object.
class IMeshEffect {
public:
    virtual ~IMeshEffect() = default;
    // Vertices in canvas coordinates (y up), four per quad; `box` is the graphic's canvas box.
    virtual void ModifyMesh(UiVertex* vertices, std::size_t count, const Rect& box) = 0;
};

// Something the interface draws in its box: a picture, a label. A graphic with raycastTarget
// also catches presses, so nothing below it receives them.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Adds the graphic's quads for its canvas box. `pixelsPerUnit` is how many target pixels
    // one canvas unit of this box covers (labels rasterise at that size).
    virtual void Populate(UiMesh& mesh, const Rect& box, float pixelsPerUnit) = 0;

    unsigned HookMask() const override { return 0; }
};

// Collects the quads of the graphics in drawing order (canvas coordinates; the interface
// system turns them into target pixels and batches).
class UiMesh {
public:
    virtual ~UiMesh() = default;
    // Corners in order around the quad; uv with v downwards.
    virtual void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uv)[4], const Color& color,
                         const TexturePtr& texture, bool glyph) = 0;
    // An upright box showing the picture region uvMin (top left) to uvMax (bottom right).
    void AddBox(const Rect& box, Vector2 uvMin, Vector2 uvMax, const Color& color, const TexturePtr& texture,
                bool glyph = false) {
        const Vector2 corners[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
        const Vector2 uv[4] = {{uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}, uvMin};
        AddQuad(corners, uv, color, texture, glyph);
    }
};

}  // namespace engine
