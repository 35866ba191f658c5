#pragma once
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A label of the interface, shaped and laid out by the text system in its box. Rich-text
// colour tags are kept in `text` as written. The layout is kept until the text, the style or
// the box changes, so an unchanged label costs no shaping and no allocation.
class Text : public Behaviour<Text, Graphic> {
public:
    std::string text;
    std::string font;  // a registered font name; empty is the default face
    float fontSize = 24.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    bool bestFit = false;  // shrink down to minSize until the text fits
    float minSize = 12.0f;
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f;
    Color outlineColor{0.11f, 0.15f, 0.25f, 1.0f};
    Vector2 shadowOffset{0.0f, 0.0f};
    Color shadowColor{0.11f, 0.15f, 0.25f, 0.8f};

    Text() { raycastTarget = false; }

    void Populate(UiMesh& mesh, const Rect& box, float pixelsPerUnit) override;
    bool Changed() const override;

    // The last layout, in target pixels of that frame (checks: overflow and missing glyphs).
    const TextLayoutResult& lastLayout() const { return layout_; }
    // Rasterises `characters` in this label's style at the density it is drawn at now, so that
    // a counter's first new digit mid-run costs nothing (the glyphs are cached for good); with
    // `largestScale`, at every density it passes through when a clip pops it up to that scale.
    void WarmUp(std::string_view characters, float largestScale = 1.0f) const;
    // How many canvas units the text needs on one line at its size (tags stripped).
    float PreferredWidth() const { return WidthOf(text); }
    float WidthOf(std::string_view other) const;

private:
    // The fields besides the strings that the quads were last made from.
    struct Look {
        float fontSize = 0.0f;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = false, richText = false, bestFit = false;
        float minSize = 0.0f, lineSpacing = 0.0f, outlineWidth = 0.0f;
        Color outlineColor, shadowColor, color;
        Vector2 shadowOffset{0.0f};
        bool operator==(const Look&) const = default;
    };
    Look Now() const;
    TextStyle StyleAt(float pixelsPerUnit) const;

    std::string builtText_, builtFont_;
    Look built_;

    TextLayoutResult layout_;
    // What layout_ was made from.
    std::string laidText_;
    TextStyle laidStyle_;
    Vector2 laidBox_{-1.0f};
    Color laidColor_{-1, -1, -1, -1};
};

}  // namespace engine
