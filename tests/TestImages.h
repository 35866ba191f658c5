#pragma once
// Pictures as a server would send them, made in the test.
#include "engine/render/Png.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace zvtest {

// A PNG of w x h: red in its lower half, blue above.
inline std::string PngOfSize(int w, int h) {
    engine::Texture picture;
    picture.width = w;
    picture.height = h;
    picture.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &picture.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            const bool lower = y >= h / 2;  // rows run top to bottom
            p[0] = lower ? 255 : 0;
            p[1] = 0;
            p[2] = lower ? 0 : 255;
            p[3] = 255;
        }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("zv-test-" + std::to_string(::getpid()) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    engine::WritePng(picture, file.string());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
}

// A small PNG whose header claims w x h (with a correct checksum), as a hostile server sends.
inline std::string PngClaimingSize(std::uint32_t w, std::uint32_t h) {
    std::string png = PngOfSize(4, 4);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    put32(16, w);
    put32(20, h);
    std::uint32_t crc = 0xFFFFFFFFu;  // over the chunk type and its 13 data bytes
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<std::uint8_t>(png[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put32(29, crc ^ 0xFFFFFFFFu);
    return png;
}

}  // namespace zvtest
