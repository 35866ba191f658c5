#pragma once
#include "engine/ui/SpriteAtlas.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A packed atlas as bytes, so that pictures drawn by code can ship as an asset and load without
// being drawn again. A few lines of text (the texture, then one line a sprite) and then the
// pixels, where each run of fully transparent pixels is a count: reading needs copies alone,
// which a compressed picture would not (decoding a PNG of the interface atlas costs about a
// third of what drawing it does).
//
// Null when the atlas has no texture or a sprite name that a line cannot hold (empty, spaces).
std::optional<std::string> EncodeSpriteAtlas(const SpriteAtlas& atlas);

// Null, with the reason in `error`, for bytes that are no atlas of this format or are cut short.
std::shared_ptr<SpriteAtlas> DecodeSpriteAtlas(std::string_view bytes, std::string* error = nullptr);

}  // namespace engine
