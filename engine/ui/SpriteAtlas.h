#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Packs named pictures into one texture so the interface draws from a single atlas.
// Add pictures, then Pack once; sprites found afterwards share the atlas texture.
// A flat white sprite named "white" is always there (for plain tinted fills).
class SpriteAtlas {
public:
    // Each picture sits in its own cell with this many pixels of its edge repeated around it,
    // so bilinear sampling at the edge never reaches a neighbour.
    static constexpr int kPadding = 2;

    // `pixelsPerUnit`: how many picture pixels make one canvas unit (2 for pictures drawn at 2x).
    // `border`: nine-slice borders in canvas units (left, bottom, right, top). A name added
    // twice keeps the later picture.
    void Add(std::string name, Texture picture, float pixelsPerUnit = 1.0f, Vector4 border = Vector4(0.0f));

    // Shelf packing, tallest first, into the smallest power-of-two width up to maxSize that
    // holds everything. False (and no texture) when the pictures do not fit.
    bool Pack(int maxSize = 2048);

    SpritePtr Find(std::string_view name) const;
    const TexturePtr& GetTexture() const { return texture_; }
    std::vector<std::string> Names() const;  // sorted
    bool SavePng(const std::string& path) const;

private:
    struct Pending {
        std::string name;
        Texture picture;
        float pixelsPerUnit;
        Vector4 border;
    };
    std::vector<Pending> pending_;
    TexturePtr texture_;
    std::unordered_map<std::string, SpritePtr> sprites_;
};

}  // namespace engine
