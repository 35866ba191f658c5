#pragma once
#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pictures from outside (avatars) are checked against these on their header, before a single
// pixel is decoded.
struct ImageLimits {
    std::size_t maxBytes = 2u << 20;  // the encoded file
    int maxSide = 2048;
    std::size_t maxPixels = 2048u * 2048u;
};

// A PNG or JPEG as RGBA, 8 bits per channel, rows top to bottom like Texture.
struct DecodedImage {
    bool ok = false;
    std::string error;  // why not, when !ok
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Anything else, anything over the limits and anything damaged or cut short gives !ok and an
// error that says which.
DecodedImage DecodeImage(std::string_view bytes, const ImageLimits& limits = {});

// Pixels counted from the left edge (x) and the top row (y).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The image's lower-left corner, at most `width` x `height` (all of a smaller image).
PixelRect LowerLeftCorner(const DecodedImage& image, int width, int height);

// A texture of the whole image, or of `rect` clipped to it (0x0 when nothing is left).
Texture MakeTexture(DecodedImage image, std::string name);
Texture MakeTexture(const DecodedImage& image, PixelRect rect, std::string name);

}  // namespace engine
