#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture in memory (RGBA, 8 bits per channel, rows top to bottom; or coverage alone, one
// byte a pixel, drawn as white with that alpha, as text is). The renderer
// uploads it when it is first drawn, and again when `version` has changed (atlases that grow).
// A picture that can be made again from where it came from (an asset) need not be kept: with
// `remakePixels` set and `pixels` empty, the renderer makes them for each upload (the first,
// and again after losing what it uploaded) and lets them go, so that they live only on the
// GPU, and not at all in a run that draws nothing.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    // Only alpha: a quarter of the memory, on the GPU too, for pictures that are all white.
    enum class Format { rgba, whiteWithAlpha };
    Format format = Format::rgba;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
    bool mipmaps = true;  // off for interface atlases drawn near their own size
    // Fills width * height pixels of the format; false when they cannot be made (the asset is gone).
    std::function<bool(std::vector<std::uint8_t>&)> remakePixels;
};

using TexturePtr = std::shared_ptr<const Texture>;

inline std::size_t BytesPerPixel(Texture::Format format) { return format == Texture::Format::rgba ? 4 : 1; }

}  // namespace engine
