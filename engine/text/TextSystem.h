#pragma once
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Fonts, shaping and the glyph atlas of the interface.
//
// Text is split into runs of one direction and script (FriBidi), each run shaped by HarfBuzz
// with the first face that has its characters (the label's font, then the fallbacks), then
// broken into lines and placed. Glyph pictures are rasterised once per face, glyph, size and
// outline into atlas pages and reused; a page is a white RGBA picture with coverage in alpha
// whose `version` grows when glyphs are added (the renderer re-sends it then).
//
// Laying out the same text and style again costs no allocation once the result's vector has
// grown to size.
class TextSystem {
public:
    static TextSystem& Current();  // one per process, created on first use

    // Registers a face under a name; false with the reason when the file cannot be read.
    bool RegisterFont(const std::string& name, const std::string& path, int faceIndex = 0,
                      std::string* error = nullptr);
    bool HasFont(std::string_view name) const;
    // Faces tried, in order, for characters the label's own face lacks.
    void SetFallbackFonts(std::vector<std::string> names);
    // Used when a style names no font or an unknown one.
    void SetDefaultFont(const std::string& name);

    // A label lays out at most this many characters (far more than a screen shows legibly);
    // the rest of a longer text is left out, and the result says so.
    static constexpr std::size_t kMaxCharacters = 4096;

    // Lays out `utf8` in a box of `boxSize` (canvas units), in time linear in its length.
    // Never throws; an empty font list gives an empty result with every character counted
    // missing.
    //
    // Glyphs are rasterised at style.size rounded to whole pixels (at most 256; bigger text is
    // stretched) and the quads are sized in the same units. For crisp text on a scaled canvas,
    // pass the size already multiplied by the canvas scale and divide the quads back.
    // A box side of 0 or less is unbounded: no wrapping, no overflow that way, and the lines
    // are aligned within their own extent. Alignment is as asked whatever the direction: an
    // Arabic label that should hug the right edge asks for a ...Right anchor.
    // Line breaks: "\n" (a real line feed), spaces, and between two CJK characters; a word is
    // cut only when it alone is wider than the box (and overflow is then set).
    void Layout(std::string_view utf8, const TextStyle& style, Vector2 boxSize, TextLayoutResult& out);

    // Width of the text on one line at the style's size (no wrapping, tags stripped, at most
    // kMaxCharacters).
    float MeasureWidth(std::string_view utf8, const TextStyle& style);

    const std::vector<std::shared_ptr<Texture>>& atlasPages() const;
    int atlasPageSize() const;  // pages are square

    // Forgets fonts and glyphs (tests).
    void Reset();

    ~TextSystem();

private:
    TextSystem();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
