#include "engine/render/ImageDecode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

// The one translation unit with stb_image's code: only the two formats we accept, no files, and
// a hard ceiling under the limits that DecodeImage checks first.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>

namespace engine {
namespace {

DecodedImage Refused(std::string error) {
    DecodedImage image;
    image.error = std::move(error);
    return image;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kPngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);  // the empty IEND chunk
constexpr std::string_view kJpegStart("\xff\xd8\xff", 3);
constexpr std::string_view kJpegEnd("\xff\xd9", 2);

// The header of the one format the file claims to be. stbi_info tries every format in turn and
// keeps the last one's complaint, which hides why a PNG was refused (too large, say).
bool ReadHeader(const stbi_uc* data, int size, bool png, int& width, int& height) {
    stbi__context context;
    stbi__start_mem(&context, data, size);
    int channels = 0;
    return png ? stbi__png_info(&context, &width, &height, &channels) != 0
               : stbi__jpeg_info(&context, &width, &height, &channels) != 0;
}

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

DecodedImage DecodeImage(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.empty()) return Refused("no image data");
    if (bytes.size() > limits.maxBytes || bytes.size() > INT_MAX)
        return Refused("image of " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                       std::to_string(limits.maxBytes));
    const bool png = StartsWith(bytes, kPngSignature);
    if (!png && !StartsWith(bytes, kJpegStart)) return Refused("not a PNG or JPEG image");

    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    if (!ReadHeader(data, size, png, width, height)) {
        const std::string reason = stbi_failure_reason();
        if (reason == "too large") return Refused("image too large to decode");
        return Refused("damaged image header (" + reason + ")");
    }
    const std::string sizeText = std::to_string(width) + "x" + std::to_string(height);
    if (width > limits.maxSide || height > limits.maxSide)
        return Refused("image of " + sizeText + ", over the limit of " + std::to_string(limits.maxSide) + " per side");
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > limits.maxPixels)
        return Refused("image of " + sizeText + ", over the limit of " + std::to_string(limits.maxPixels) +
                       " pixels");
    // stb_image decodes a PNG without its last bytes and fills a cut-off JPEG with grey: one
    // without its end is cut off for sure.
    if (bytes.find(png ? kPngEnd : kJpegEnd) == std::string_view::npos)
        return Refused(png ? "truncated PNG (no IEND chunk)" : "truncated JPEG (no end marker)");

    int decodedWidth = 0;
    int decodedHeight = 0;
    int channels = 0;
    std::unique_ptr<stbi_uc, StbFree> pixels(
        stbi_load_from_memory(data, size, &decodedWidth, &decodedHeight, &channels, STBI_rgb_alpha));
    if (!pixels) return Refused(std::string("damaged image (") + stbi_failure_reason() + ")");
    if (decodedWidth != width || decodedHeight != height) return Refused("damaged image (its size changed)");

    DecodedImage image;
    image.ok = true;
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
    return image;
}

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
    texture.pixels.resize(static_cast<std::size_t>(texture.width) * texture.height * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(texture.width) * 4;
    for (int y = 0; y < texture.height; ++y) {
        const std::size_t from = (static_cast<std::size_t>(top + y) * image.width + left) * 4;
        std::memcpy(texture.pixels.data() + y * rowBytes, image.pixels.data() + from, rowBytes);
    }
    return texture;
}

}  // namespace engine
