#include "engine/ui/Text.h"

#include "engine/text/TextSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.font == b.font && a.size == b.size && a.alignment == b.alignment && a.wrap == b.wrap &&
           a.richText == b.richText && a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize &&
           a.lineSpacing == b.lineSpacing && a.outlineWidth == b.outlineWidth &&
           a.outlineColor == b.outlineColor && a.shadowOffset == b.shadowOffset && a.shadowColor == b.shadowColor;
}

// The density a label is rasterised at: the screen's own or, scaled up, the nearest step of the
// square root of two above it, at most twice the screen's. A label that pops in, pulses or
// shrinks away then passes through three sizes, each rasterised once and kept in the glyph
// atlas; finer steps put a picture of every glyph in the atlas for nearly every frame of the
// effect (a banner shrinking into place filled a new 4 MB page). Below twice its size a glyph is
// drawn within a fifth of its raster; only the first frames of a pop-in are drawn larger.
int RasterStep(float wanted, float screen) {
    if (!(wanted > screen)) return 0;
    return static_cast<int>(std::min(2.0f, std::round(2.0f * std::log2(wanted / screen))));
}
float DensityOfStep(int step, float screen) { return screen * std::exp2(0.5f * static_cast<float>(step)); }
float RasterDensity(float wanted, float screen) { return DensityOfStep(RasterStep(wanted, screen), screen); }

}  // namespace

TextStyle Text::StyleAt(float pixelsPerUnit) const {
    TextStyle style;
    style.font = font;
    style.size = fontSize * pixelsPerUnit;
    style.maxSize = style.size;
    style.minSize = std::min(minSize, fontSize) * pixelsPerUnit;
    style.color = Color{1, 1, 1, 1};  // tinted by the label's colour when drawn
    style.alignment = alignment;
    style.wrap = wrap;
    style.richText = richText;
    style.bestFit = bestFit;
    style.lineSpacing = lineSpacing;
    style.outlineWidth = outlineWidth * pixelsPerUnit;
    style.outlineColor = outlineColor;
    style.shadowOffset = shadowOffset * pixelsPerUnit;
    style.shadowColor = shadowColor;
    return style;
}

Text::Look Text::Now() const {
    return {fontSize, alignment, wrap, richText, bestFit, minSize, lineSpacing, outlineWidth, outlineColor, shadowColor,
            color, shadowOffset};
}

bool Text::Changed() const { return text != builtText_ || font != builtFont_ || !(Now() == built_); }

void Text::Populate(UiMesh& mesh, const Rect& box, float pixelsPerUnitIn) {
    builtText_ = text;
    builtFont_ = font;
    built_ = Now();
    // The geometry follows the box's scale anyway; a shrunken label is only drawn smaller.
    const UiSystem* ui = UiSystem::Current();
    const float pixelsPerUnit = RasterDensity(pixelsPerUnitIn, ui ? ui->pixelsPerUnit() : 1.0f);
    if (text.empty() || pixelsPerUnit <= 0.0f) {
        layout_.Clear();
        laidText_.clear();
        return;
    }
    const TextStyle style = StyleAt(pixelsPerUnit);
    const Vector2 boxPixels = box.size() * pixelsPerUnit;
    if (text != laidText_ || boxPixels != laidBox_ || !SameStyle(style, laidStyle_)) {
        TextSystem::Current().Layout(text, style, boxPixels, layout_);
        laidText_ = text;
        laidStyle_ = style;
        laidBox_ = boxPixels;
    }
    const auto& pages = TextSystem::Current().atlasPages();
    const float unitsPerPixel = 1.0f / pixelsPerUnit;
    for (const GlyphQuad& q : layout_.quads) {
        if (q.page < 0 || q.page >= static_cast<int>(pages.size())) continue;
        // Box coordinates run down from the top left corner.
        const Rect glyph{{box.min.x + q.min.x * unitsPerPixel, box.max.y - q.max.y * unitsPerPixel},
                         {box.min.x + q.max.x * unitsPerPixel, box.max.y - q.min.y * unitsPerPixel}};
        // Fills carry white: they take the label's colour; tag colours and outlines keep theirs.
        const bool plainFill = q.color == Color{1, 1, 1, 1};
        const Color tint = plainFill ? color : Color{q.color.r, q.color.g, q.color.b, q.color.a * color.a};
        mesh.AddBox(glyph, q.uvMin, q.uvMax, tint, pages[static_cast<std::size_t>(q.page)], true);
    }
}

namespace {

// How much the boxes above a label scale it on its canvas, at rest (what the layout's map
// holds once it is laid out).
float ScaleOnCanvas(const Transform& label) {
    float scale = 1.0f;
    for (const Transform* at = &label; at && !at->gameObject().GetComponent<Canvas>(); at = at->parent())
        scale *= std::abs(at->localScale.y);
    return scale;
}

}  // namespace

void Text::WarmUp(std::string_view characters, float largestScale) const {
    // At the densities Populate will lay it out at, its boxes' scale included.
    const UiSystem* ui = UiSystem::Current();
    const float screenDensity = ui ? ui->pixelsPerUnit() : 1.0f;
    const float atRest = screenDensity * ScaleOnCanvas(transform());
    const int largest = RasterStep(atRest * std::max(largestScale, 1.0f), screenDensity);
    thread_local TextLayoutResult scratch;
    for (int step = RasterStep(atRest, screenDensity); step <= largest; ++step) {
        TextStyle style = StyleAt(DensityOfStep(step, screenDensity));
        // Best fit sets whole sizes: the largest, where a count fits its box.
        if (style.bestFit) style.size = std::max(1.0f, std::floor(style.size));
        style.bestFit = false;
        TextSystem::Current().Layout(characters, style, Vector2(0.0f), scratch);
    }
}

float Text::WidthOf(std::string_view other) const {
    return TextSystem::Current().MeasureWidth(other, StyleAt(1.0f));
}

}  // namespace engine
