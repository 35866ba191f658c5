// Builds the interface atlas, prints how long it took, and writes it out to look at:
//   ui_atlas [folder]  ->  ui_atlas.png (as packed), ui_atlas_preview.png (over a mid-tone, at 1x)
#include "engine/render/Png.h"
#include "game/content/ui/UiArt.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Composites over a flat colour and shrinks by `down` (2: roughly what the canvas shows).
engine::Texture Preview(const engine::Texture& atlas, int down, int left = 0, int top = 0, int width = 0, int height = 0) {
    engine::Texture out;
    // A width or height of 0 means the whole atlas, shrunk by down; a given size is in output
    // pixels, while left and top are in atlas pixels.
    out.width = width ? width : atlas.width / down;
    out.height = height ? height : atlas.height / down;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const float back[3] = {0x5A / 255.0f, 0x6A / 255.0f, 0x8A / 255.0f};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float sum[3] = {0, 0, 0};
            for (int dy = 0; dy < down; ++dy)
                for (int dx = 0; dx < down; ++dx) {
                    const int sx = left + x * down + dx, sy = top + y * down + dy;
                    const std::uint8_t* s = &atlas.pixels[(static_cast<std::size_t>(sy) * atlas.width + sx) * 4];
                    const float a = s[3] / 255.0f;
                    // Each texel is laid over the backdrop before averaging, so the hidden colour
                    // of a transparent texel can't bleed into its neighbours. With down at 2, one
                    // opaque white texel and three clear ones average to a quarter white and three
                    // quarters backdrop.
                    for (int c = 0; c < 3; ++c) sum[c] += s[c] / 255.0f * a + back[c] * (1 - a);
                }
            std::uint8_t* d = &out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4];
            // The sum covers down * down texels; adding 0.5 rounds to the nearest value instead of
            // cutting down.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(std::clamp(sum[c] / (down * down) * 255.0f + 0.5f, 0.0f, 255.0f));
            d[3] = 255;
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    double best = 1e9;
    std::shared_ptr<const engine::SpriteAtlas> atlas;
    // The shortest of five builds is the one least disturbed by other work on the machine. The
    // atlas from the last build is the one written out.
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        atlas = UiArt::Build();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    const engine::Texture& texture = *atlas->GetTexture();
    std::printf("%zu sprites, %d x %d pixels, built in %.1f ms (best of 5)\n", atlas->Names().size(), texture.width,
                texture.height, best);
    // The && chain stops at the first picture that fails to write, and the exit status reports it.
    bool ok = atlas->SavePng(folder + "/ui_atlas.png") && engine::WritePng(Preview(texture, 2), folder + "/ui_atlas_preview.png");
    // Quarters at full detail, to look closely.
    for (int q = 0; q < 4; ++q) {
        // q counts along rows: 2 gives column 0, row 1, the lower left quarter. Nothing is shrunk,
        // so w and h serve both as offsets and as output size.
        const int w = texture.width / 2, h = texture.height / 2;
        ok = ok && engine::WritePng(Preview(texture, 1, (q % 2) * w, (q / 2) * h, w, h),
                                    folder + "/ui_atlas_quarter" + std::to_string(q + 1) + ".png");
    }
    return ok ? 0 : 1;
}
