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

    // Where a packed picture sits in the texture (without its padding): what Pack decides and
    // what a saved atlas keeps.
    struct Entry {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;
        float pixelsPerUnit = 1.0f;
        Vector4 border{0.0f};
        bool operator==(const Entry&) const = default;
    };

    // Takes an atlas packed before (read back from a file) in place of the pictures added.
    // False, and the atlas unchanged, when an entry is empty or reaches outside the texture.
    bool Adopt(TexturePtr texture, std::vector<Entry> entries);
    const std::vector<Entry>& Entries() const { return entries_; }  // in packing order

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
    void MakeSprites();

    std::vector<Pending> pending_;
    TexturePtr texture_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, SpritePtr> sprites_;
};

}  // namespace engine
