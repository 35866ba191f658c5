/*
 * Opens one font face in FreeType, wraps that same face in a HarfBuzz font scaled to its units per
 * em, and reduces the vertical metrics to ems. Open has to succeed before SetPixelSize, which
 * changes only the FreeType side.
 */
#include "engine/text/detail/FontFace.h"

#include <hb-ft.h>
#include <hb-ot.h>

namespace engine::text_detail {

FontFace::~FontFace() {
    // HarfBuzz goes first because its font holds a reference, through its face, to the FreeType
    // face.
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
}

bool FontFace::Open(FT_Library library, std::string* error) {
    if (const FT_Error e = FT_New_Face(library, path.c_str(), faceIndex, &ft); e != 0) {
        ft = nullptr;
        if (error) *error = path + ": FreeType cannot open face " + std::to_string(faceIndex) + " (error " + std::to_string(e) + ")";
        return false;
    }
    if (!FT_IS_SCALABLE(ft)) {
        if (error) *error = path + ": not an outline font";
        return false;
    }
    // Tables come through FreeType; the glyph functions are HarfBuzz's own, at the face's units.
    hb_face_t* face = hb_ft_face_create_referenced(ft);
    hb = hb_font_create(face);
    // The font keeps its own reference, so the local one is dropped.
    hb_face_destroy(face);
    hb_ot_font_set_funcs(hb);
    const unsigned upem = hb_face_get_upem(hb_font_get_face(hb));
    unitsPerEm = upem > 0 ? static_cast<float>(upem) : 1000.0f;
    // One HarfBuzz unit is now one font unit: at 2048 units per em, an ascender of 1638 becomes
    // about 0.8.
    hb_font_set_scale(hb, static_cast<int>(unitsPerEm), static_cast<int>(unitsPerEm));
    hb_font_extents_t extents{};
    hb_font_get_h_extents(hb, &extents);
    ascender = static_cast<float>(extents.ascender) / unitsPerEm;
    descender = static_cast<float>(extents.descender) / unitsPerEm;
    lineGap = static_cast<float>(extents.line_gap) / unitsPerEm;
    if (ascender <= 0.0f && descender >= 0.0f) {  // no usable metrics: a plain 0.8 / -0.2 split
        ascender = 0.8f;
        descender = -0.2f;
    }
    return true;
}

bool FontFace::SetPixelSize(int px) {
    // Glyphs are often fetched in runs of one size, so an unchanged size skips the FreeType call.
    if (px == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(px)) != 0) return false;
    pixelSize = px;
    return true;
}

}  // namespace engine::text_detail
