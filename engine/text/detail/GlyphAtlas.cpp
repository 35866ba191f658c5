/*
 * Renders glyphs with FreeType and packs their coverage into square pages, so that a repeated
 * request is only a map lookup. Get looks up the key, and on a miss renders the glyph, asks Place
 * for a spot, copies the rows in and stores the entry. Place fills the last page and calls AddPage
 * when nothing fits; pages_ and packing_ grow together, and entries name their page by index.
 * SetLibrary must come before Get for outlines to be stroked.
 */
#include "engine/text/detail/GlyphAtlas.h"

#include "engine/core/Log.h"

#include FT_GLYPH_H

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine::text_detail {
namespace {

// Empty pixels between neighbours, so that filtering never bleeds one glyph into the next.
constexpr int kPadding = 2;

// Four 16-bit fields, from the top: face, size, outline, glyph. Face 1, size 32, outline 64 and
// glyph 5 give 0x0001002000400005. Values must fit in 16 bits to stay distinct.
std::uint64_t Key(int faceId, std::uint32_t glyph, int pixelSize, int outline) {
    return (static_cast<std::uint64_t>(faceId & 0xFFFF) << 48) | (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 32) |
           (static_cast<std::uint64_t>(outline & 0xFFFF) << 16) | (glyph & 0xFFFF);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(pageSize) { glyphs_.reserve(1024); }

GlyphAtlas::~GlyphAtlas() {
    // The stroker uses its library's memory, so that library must still be alive here.
    if (stroker_) FT_Stroker_Done(stroker_);
}

void GlyphAtlas::SetLibrary(FT_Library library) {
    if (stroker_) FT_Stroker_Done(stroker_);
    stroker_ = nullptr;
    library_ = library;
    // Without a stroker Get still works, but outlined requests come out as the plain fill.
    if (library_ && FT_Stroker_New(library_, &stroker_) != 0) stroker_ = nullptr;
}

// Entries hold page indexes, so all three are emptied together. Pointers handed out by Get dangle
// afterwards.
void GlyphAtlas::Clear() {
    pages_.clear();
    packing_.clear();
    glyphs_.clear();
}

void GlyphAtlas::AddPage() {
    auto page = std::make_shared<Texture>();
    page->name = "text-atlas-" + std::to_string(pages_.size());
    page->width = pageSize_;
    page->height = pageSize_;
    // Coverage alone, drawn as white: glyph edges filter towards white, and a page costs a
    // quarter of what RGBA did.
    page->format = Texture::Format::whiteWithAlpha;
    page->pixels.assign(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
    page->version = 1;
    pages_.push_back(std::move(page));
    packing_.emplace_back();
}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    const int w = width + kPadding;
    const int h = height + kPadding;
    if (w > pageSize_ || h > pageSize_) return false;
    if (pages_.empty()) AddPage();
    for (int attempt = 0; attempt < 2; ++attempt) {
        Page& p = packing_.back();
        // The lowest shelf that takes it without wasting more than a third of its height.
        Shelf* best = nullptr;
        // A picture 30 px high needs h = 32 and accepts shelves 32 to 48 high; failing that, a new
        // shelf is opened if the page has room.
        for (Shelf& shelf : p.shelves) {
            if (shelf.height >= h && shelf.height * 2 <= h * 3 && shelf.x + w <= pageSize_ &&
                (!best || shelf.height < best->height)) {
                best = &shelf;
            }
        }
        if (!best && p.nextY + h <= pageSize_) {
            p.shelves.push_back({p.nextY, h, 0});
            p.nextY += h;
            best = &p.shelves.back();
        }
        if (best) {
            page = static_cast<int>(pages_.size()) - 1;
            x = best->x + kPadding / 2;
            y = best->y + kPadding / 2;
            best->x += w;
            return true;
        }
        // The second attempt meets an empty page and succeeds, since the size was checked above.
        // Room left on older pages is not used again.
        AddPage();
    }
    return false;
}

const GlyphPicture* GlyphAtlas::Get(FontFace& face, int faceId, std::uint32_t glyph, int pixelSize, int outline) {
    const std::uint64_t key = Key(faceId, glyph, pixelSize, outline);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;

    // A face has one current size for all its glyphs, so it is set before loading. Failures are
    // not cached and are tried again on the next request.
    if (!face.SetPixelSize(pixelSize)) return nullptr;
    if (FT_Load_Glyph(face.ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return nullptr;
    FT_Glyph picture = nullptr;
    if (FT_Get_Glyph(face.ft->glyph, &picture) != 0) return nullptr;
    if (outline > 0 && stroker_ && picture->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker_Set(stroker_, outline, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_StrokeBorder(&picture, stroker_, 0, 1);  // the outer border only
    }
    if (FT_Glyph_To_Bitmap(&picture, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        // When the conversion fails FreeType keeps the source glyph, despite the destroy flag, so
        // it is released here.
        FT_Done_Glyph(picture);
        return nullptr;
    }
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(picture);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;

    GlyphPicture entry;
    entry.left = bitmapGlyph->left;
    entry.top = bitmapGlyph->top;
    if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        entry.width = static_cast<int>(bitmap.width);
        entry.height = static_cast<int>(bitmap.rows);
        if (Place(entry.width, entry.height, entry.page, entry.x, entry.y)) {
            Texture& page = *pages_[static_cast<std::size_t>(entry.page)];
            for (int row = 0; row < entry.height; ++row) {
                // The pitch may differ from the width, so rows are copied one at a time.
                const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                std::uint8_t* dst = page.pixels.data() + static_cast<std::size_t>(entry.y + row) * pageSize_ + entry.x;
                std::memcpy(dst, src, static_cast<std::size_t>(entry.width));
            }
            ++page.version;
        } else {
            Log::Write("text: glyph ", glyph, " of ", face.name, " at ", pixelSize, " px does not fit an atlas page");
            // Cached as empty, so the message is not logged again for this key until Clear.
            entry.width = entry.height = 0;
        }
    }
    FT_Done_Glyph(picture);
    // Map entries do not move when the table grows, so the pointer stays valid until Clear.
    return &glyphs_.emplace(key, entry).first->second;
}

}  // namespace engine::text_detail
