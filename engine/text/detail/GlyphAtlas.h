#pragma once
#include "engine/render/Texture.h"
#include "engine/text/detail/FontFace.h"

#include <ft2build.h>
#include FT_STROKER_H

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::text_detail {

// A glyph picture in the atlas. Offsets and size are in pixels of the raster size; an empty
// picture (a space) has width 0.
struct GlyphPicture {
    int page = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int left = 0;  // from the pen position to the picture's left edge
    int top = 0;   // from the baseline up to the picture's top edge
};

// Square pages of coverage, drawn white with it as alpha, filled shelf by shelf. Each (face, glyph,
// pixel size, outline) is rasterised once; a page's version grows whenever its pixels change.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // `outline` is the stroke radius in 1/64 px (0: the plain fill). Null when FreeType fails.
    const GlyphPicture* Get(FontFace& face, int faceId, std::uint32_t glyph, int pixelSize, int outline);

    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    int pageSize() const { return pageSize_; }
    void Clear();
    void SetLibrary(FT_Library library);

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool Place(int width, int height, int& page, int& x, int& y);
    void AddPage();

    int pageSize_;
    FT_Library library_ = nullptr;
    FT_Stroker stroker_ = nullptr;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<Page> packing_;
    std::unordered_map<std::uint64_t, GlyphPicture> glyphs_;
};

}  // namespace engine::text_detail
