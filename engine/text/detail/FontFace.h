#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <string>

namespace engine::text_detail {

// One registered face: FreeType for coverage and pictures, HarfBuzz (over the same FreeType
// face) for shaping. HarfBuzz works in font units at the face's own scale, so shaping does not
// depend on the size and positions scale linearly (nothing is hinted).
struct FontFace {
    std::string name;
    std::string path;
    int faceIndex = 0;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    float unitsPerEm = 1000.0f;
    // Vertical metrics in ems, y up (descender negative).
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineGap = 0.0f;
    int pixelSize = 0;  // the size FreeType is set to now

    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // False with the reason when FreeType cannot open it or it has no outlines.
    bool Open(FT_Library library, std::string* error);
    bool Has(std::uint32_t codepoint) const { return FT_Get_Char_Index(ft, codepoint) != 0; }
    bool SetPixelSize(int px);
};

}  // namespace engine::text_detail
