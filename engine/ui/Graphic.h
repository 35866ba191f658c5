#pragma once
#include "engine/core/Component.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/UiTypes.h"

#include <cstddef>
#include <vector>

namespace engine {

class UiMesh;

// Changes the corners of one graphic after it is built (gradients, tints); a component on the
// graphic's own object.
class IMeshEffect {
public:
    virtual ~IMeshEffect() = default;
    // Vertices in canvas coordinates (y up), four per quad; `box` is the graphic's canvas box.
    virtual void ModifyMesh(UiVertex* vertices, std::size_t count, const Rect& box) = 0;
    // Whether ModifyMesh would now change the corners otherwise than last time (see
    // Graphic::Changed).
    virtual bool Changed() const = 0;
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
    // Whether Populate would now make other quads for the same box than it made last time.
    // The interface keeps a graphic's quads until then: each graphic keeps what it last built
    // from and compares its fields with it, so that every way of writing them is seen.
    virtual bool Changed() const = 0;

    unsigned HookMask() const override { return 0; }

private:
    friend class UiSystem;
    // Where the quads were last made for; the interface system's own record.
    struct Placement {
        Rect rect;  // canvas
        Rect box;   // own layout space
        UiMap map;
        Rect clip;
        bool clipped = false;
        float alpha = 1.0f;
        float pixelsPerUnit = 0.0f;
        Vector2 canvasSize{0.0f};
        IMeshEffect* effect = nullptr;  // an enabled one
        bool operator==(const Placement&) const = default;
    };
    struct BuiltQuad {
        TexturePtr texture;
        bool glyph;
        bool operator==(const BuiltQuad&) const = default;
    };
    // The quads last made, four corners each in target pixels.
    std::vector<UiVertex> builtVertices_;
    std::vector<BuiltQuad> builtQuads_;
    Placement builtFor_;
    bool builtOnce_ = false;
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
