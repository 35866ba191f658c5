/*
 * Collects pictures in a pending list, arranges them on shelves, copies them into one RGBA texture
 * and builds a table of sprites that point into it. Pack and Adopt are the two ways in: one works
 * out the placement, the other takes a finished texture with its entries, and both end in
 * MakeSprites, which rebuilds the lookup from texture_ and entries_. Both drop the pending
 * pictures only on success. Until one of them has succeeded, Find gives null and SavePng gives
 * false.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/render/Png.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

struct Placement {
    int x = 0, y = 0;  // top-left of the picture itself (its cell starts kPadding earlier)
};

// Fully transparent pixels next to visible ones take their colour: straight-alpha pictures
// otherwise filter towards black at their soft edges. (Only visible pixels are read, so this
// works in place.)
void BleedColour(Texture& t) {
    // Alpha stays 0, so the picture looks the same. The colour is the truncated average of the
    // visible pixels among up to eight neighbours: reds of 200 and 100 give 150. The bleed is one
    // pixel deep; a clear pixel that touches no visible one keeps its colour.
    const int w = t.width, h = t.height;
    std::uint8_t* px = t.pixels.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
            if (p[3] != 0) continue;
            int sum[3] = {0, 0, 0}, count = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    const std::uint8_t* n = px + (static_cast<std::size_t>(ny) * w + nx) * 4;
                    if (n[3] == 0) continue;
                    sum[0] += n[0];
                    sum[1] += n[1];
                    sum[2] += n[2];
                    ++count;
                }
            if (count == 0) continue;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(sum[c] / count);
        }
}

// Shelves left to right, top to bottom; returns the height used, or -1 when one is too wide.
int Shelve(const std::vector<const Texture*>& pictures, int width, std::vector<Placement>& out) {
    out.assign(pictures.size(), {});
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int cw = pictures[i]->width + 2 * SpriteAtlas::kPadding;
        const int ch = pictures[i]->height + 2 * SpriteAtlas::kPadding;
        if (cw > width) return -1;
        // A cell that no longer fits starts a new shelf below the tallest cell of the current one.
        // At width 64, pictures of 30x30 and 30x20 have cells 34 wide; 34 + 34 exceeds 64, so the
        // second is placed at (2, 36) and the height used is 34 + 24 = 58.
        if (x + cw > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        out[i] = {x + SpriteAtlas::kPadding, y + SpriteAtlas::kPadding};
        x += cw;
        shelf = std::max(shelf, ch);
    }
    return y + shelf;
}

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

// Names stay unique in pending_, which the sort in Pack relies on. A scale that is zero, negative
// or NaN becomes 1, since MakeSprites divides by it.
void SpriteAtlas::Add(std::string name, Texture picture, float pixelsPerUnit, Vector4 border) {
    auto same = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.name == name; });
    if (same != pending_.end()) pending_.erase(same);
    pending_.push_back({std::move(name), std::move(picture), pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f, border});
}

bool SpriteAtlas::Pack(int maxSize) {
    // A solid block, so every sample inside "white" is white whatever the filtering.
    Texture white;
    white.width = white.height = 4;
    white.pixels.assign(4 * 4 * 4, 255);
    Add("white", std::move(white), 4.0f);

    // Tallest first, then by name: the same pictures always give the same atlas.
    std::vector<Pending*> order;
    for (Pending& p : pending_) order.push_back(&p);
    // Names break ties between equal heights because std::sort does not keep the order of equal
    // elements. `order` points into pending_, so nothing may be added or removed until the entries
    // are made.
    std::sort(order.begin(), order.end(), [](const Pending* a, const Pending* b) {
        if (a->picture.height != b->picture.height) return a->picture.height > b->picture.height;
        return a->name < b->name;
    });
    std::vector<const Texture*> pictures;
    for (const Pending* p : order) pictures.push_back(&p->picture);

    std::vector<Placement> places;
    int width = 64, height = -1;
    // Tries 64, 128, 256 and so on until the shelves are no taller than the texture is wide. A
    // width too narrow for one picture gives -1 and the search goes on.
    for (; width <= maxSize; width *= 2) {
        height = Shelve(pictures, width, places);
        if (height >= 0 && height <= width) break;
    }
    if (width > maxSize || height < 0 || height > maxSize) return false;
    // Cannot exceed the width: the height is at most the width, which is itself a power of two. A
    // used height of 58 becomes 64.
    height = NextPowerOfTwo(std::max(height, 1));

    auto atlas = std::make_shared<Texture>();
    atlas->name = "ui-atlas";
    atlas->width = width;
    atlas->height = height;
    atlas->pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    atlas->version = 1;

    for (std::size_t i = 0; i < order.size(); ++i) {
        Texture& picture = order[i]->picture;
        // Must come before the copy, so that the padding repeats the bled colours too.
        BleedColour(picture);
        const Placement at = places[i];
        // The picture with its edge pixels repeated kPadding times around it.
        for (int y = -kPadding; y < picture.height + kPadding; ++y) {
            // Clamping maps the padding onto the nearest edge pixel: -2 and -1 both read row 0.
            const int sy = std::clamp(y, 0, picture.height - 1);
            for (int x = -kPadding; x < picture.width + kPadding; ++x) {
                const int sx = std::clamp(x, 0, picture.width - 1);
                std::uint8_t* dst = &atlas->pixels[(static_cast<std::size_t>(at.y + y) * width + at.x + x) * 4];
                std::memcpy(dst, &picture.pixels[(static_cast<std::size_t>(sy) * picture.width + sx) * 4], 4);
            }
        }
    }

    texture_ = atlas;
    entries_.clear();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Pending& p = *order[i];
        entries_.push_back({p.name, places[i].x, places[i].y, p.picture.width, p.picture.height, p.pixelsPerUnit,
                            p.border});
    }
    MakeSprites();
    pending_.clear();
    return true;
}

// All entries are checked before any member changes, so a refusal leaves everything as it was. The
// negated comparison also turns away a NaN scale.
bool SpriteAtlas::Adopt(TexturePtr texture, std::vector<Entry> entries) {
    if (!texture) return false;
    for (const Entry& e : entries)
        if (e.width <= 0 || e.height <= 0 || e.x < 0 || e.y < 0 || e.x + e.width > texture->width ||
            e.y + e.height > texture->height || !(e.pixelsPerUnit > 0.0f))
            return false;
    texture_ = std::move(texture);
    entries_ = std::move(entries);
    MakeSprites();
    pending_.clear();
    return true;
}

// Makes new sprites instead of changing old ones, so a sprite handed out earlier keeps its own
// texture and coordinates. For x = 2 and width 4 in a texture 64 wide, u runs from 2/64 to 6/64.
// When entries share a name, the last one is found.
void SpriteAtlas::MakeSprites() {
    const float width = static_cast<float>(texture_->width), height = static_cast<float>(texture_->height);
    sprites_.clear();
    for (const Entry& e : entries_) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = e.name;
        sprite->texture = texture_;
        sprite->uvMin = {static_cast<float>(e.x) / width, static_cast<float>(e.y) / height};
        sprite->uvMax = {static_cast<float>(e.x + e.width) / width, static_cast<float>(e.y + e.height) / height};
        sprite->size = Vector2(e.width, e.height) / e.pixelsPerUnit;
        sprite->border = e.border;
        sprites_[e.name] = std::move(sprite);
    }
}

SpritePtr SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

bool SpriteAtlas::SavePng(const std::string& path) const { return texture_ && WritePng(*texture_, path); }

}  // namespace engine
