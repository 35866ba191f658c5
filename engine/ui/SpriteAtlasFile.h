#pragma once
#include "engine/ui/SpriteAtlas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A packed atlas as bytes, so that pictures drawn by code can ship as an asset and load without
// being drawn again. A few lines of text (the texture, then one line a sprite) and then the
// pixels, where each run of fully transparent pixels is a count: reading needs copies alone,
// which a compressed picture would not (decoding a PNG of the interface atlas costs about a
// third of what drawing it does).
//
// Null when the atlas has no texture, a texture whose pixels are not kept, or a sprite name that
// a line cannot hold (empty, spaces).
std::optional<std::string> EncodeSpriteAtlas(const SpriteAtlas& atlas);

// Null, with the reason in `error`, for bytes that are no atlas of this format or are cut short.
// Given `remakePixels`, the texture keeps that in place of its pixels (see Texture), which are
// still checked through to the end but not written.
std::shared_ptr<SpriteAtlas> DecodeSpriteAtlas(std::string_view bytes, std::string* error = nullptr,
                                               std::function<bool(std::vector<std::uint8_t>&)> remakePixels = {});
// Only the pixels of the bytes, checked as DecodeSpriteAtlas checks them: what remakes them.
bool DecodeSpriteAtlasPixels(std::string_view bytes, std::vector<std::uint8_t>& pixels, std::string* error = nullptr);

}  // namespace engine
