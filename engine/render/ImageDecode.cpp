/*
 * Turns PNG or JPEG bytes into RGBA pixels, and those into textures. DecodeImage checks the byte
 * count, picks a decoder by the leading bytes and passes the limits on to it. A caller then moves
 * the whole image into a texture, or copies out a rectangle such as the one LowerLeftCorner
 * returns. Neither MakeTexture looks at `ok`, so a failed decode has to be caught before calling
 * them.
 */
#include "engine/render/ImageDecode.h"

#include "engine/render/detail/ImageFormats.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {
namespace detail {

DecodedImage RefusedImage(std::string error) {
    DecodedImage image;
    image.error = std::move(error);
    return image;
}

// An empty result means the size is allowed; otherwise it is the text for the refusal.
std::string SizeError(unsigned long width, unsigned long height, const ImageLimits& limits) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) return "image of " + size + ", no pixels";
    // A negative maxSide counts as 0, because cast straight to unsigned it would become a huge
    // limit.
    const auto side = static_cast<unsigned long>(std::max(limits.maxSide, 0));
    if (width > side || height > side)
        return "image of " + size + ", over the limit of " + std::to_string(side) + " per side";
    // Multiplied in 64 bits: where unsigned long has 32, 65536x65536 would wrap to 0 and pass.
    if (static_cast<unsigned long long>(width) * height > limits.maxPixels)
        return "image of " + size + ", over the limit of " + std::to_string(limits.maxPixels) + " pixels";
    return {};
}

}  // namespace detail

namespace {

// substr stops at the end of the input, so bytes shorter than the prefix simply compare unequal.
bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kJpegStart("\xff\xd8\xff", 3);

}  // namespace

DecodedImage DecodeImage(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.empty()) return detail::RefusedImage("no image data");
    if (bytes.size() > limits.maxBytes)
        return detail::RefusedImage("image of " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                                    std::to_string(limits.maxBytes));
    if (StartsWith(bytes, kPngSignature)) return detail::DecodePng(bytes, limits);
    if (StartsWith(bytes, kJpegStart)) return detail::DecodeJpeg(bytes, limits);
    return detail::RefusedImage("not a PNG or JPEG image");
}

// Rows count from the top, so the corner starts at height - h: 64x64 out of a 100x80 image gives
// {0, 16, 64, 64}. Negative sizes become 0.
PixelRect LowerLeftCorner(const DecodedImage& image, int width, int height) {
    const int w = std::clamp(width, 0, image.width);
    const int h = std::clamp(height, 0, image.height);
    return {0, image.height - h, w, h};
}

Texture MakeTexture(DecodedImage image, std::string name) {
    Texture texture;
    texture.name = std::move(name);
    texture.width = image.width;
    texture.height = image.height;
    texture.pixels = std::move(image.pixels);
    return texture;
}

Texture MakeTexture(const DecodedImage& image, PixelRect rect, std::string name) {
    // In 64 bits: a rectangle far outside must not overflow on its way to being clipped.
    const auto clip = [](long long from, long long extent, int size) {
        const long long start = std::clamp(from, 0LL, static_cast<long long>(size));
        // The end is measured from the unclipped start, so the part cut off on the left is lost,
        // not shifted: from -10, extent 30, size 100 gives start 0 and length 20. Using `start` as
        // the lower bound keeps the length from going negative.
        const long long end = std::clamp(from + std::max(extent, 0LL), start, static_cast<long long>(size));
        return std::pair{static_cast<int>(start), static_cast<int>(end - start)};
    };
    const auto [left, width] = clip(rect.x, rect.width, image.width);
    const auto [top, height] = clip(rect.y, rect.height, image.height);
    Texture texture;
    texture.name = std::move(name);
    if (width == 0 || height == 0) return texture;
    texture.width = width;
    texture.height = height;
    texture.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Byte offset of the row's first wanted pixel: with top 2, left 3 and an image 10 wide,
        // row 0 starts at (2 * 10 + 3) * 4 = 92. This relies on `pixels` holding width * height *
        // 4 bytes without row padding.
        const std::size_t from = (static_cast<std::size_t>(top + y) * image.width + left) * 4;
        std::memcpy(texture.pixels.data() + y * rowBytes, image.pixels.data() + from, rowBytes);
    }
    return texture;
}

}  // namespace engine
