#pragma once
// Pictures as a server would send them, made in memory by the tests.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace zvtest {

using Rgba = std::array<std::uint8_t, 4>;

inline void AppendBytes(void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
}

// A PNG of width x height whose pixel (x, y), counted from the top row, is pixel(x, y); with
// `channels` of it (1: the red value as grey, 4: all of it).
inline std::string EncodePng(int width, int height, int channels, const std::function<Rgba(int, int)>& pixel) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            pixels.insert(pixels.end(), p.begin(), p.begin() + channels);
        }
    std::string file;
    stbi_write_png_to_func(&AppendBytes, &file, width, height, channels, pixels.data(), width * channels);
    return file;
}

// A JPEG of one colour.
inline std::string EncodeJpeg(int width, int height, Rgba colour) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), colour.begin(), colour.begin() + 3);
    std::string file;
    stbi_write_jpg_to_func(&AppendBytes, &file, width, height, 3, pixels.data(), 95);
    return file;
}

inline std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

inline std::string PngChunk(std::string_view type, std::string_view data) {
    const std::string typed = std::string(type).append(data);
    return BigEndian(static_cast<std::uint32_t>(data.size())) + typed + BigEndian(Crc32(typed));
}

// A well-formed PNG header (valid CRCs) claiming `width` x `height` RGBA, then pixel data that
// is no zlib stream: anything that gets past the header check fails in the decoder instead.
inline std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
    const std::string ihdr = BigEndian(width) + BigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + PngChunk("IDAT", "not zlib") +
           PngChunk("IEND", "");
}

}  // namespace zvtest
