#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture in memory (RGBA, 8 bits per channel, rows top to bottom). The renderer
// uploads it when it is first drawn, and again when `version` has changed (atlases that grow).
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
    bool mipmaps = true;  // off for interface atlases drawn near their own size
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace engine
