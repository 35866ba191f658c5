// Per-pixel difference of two pictures of the same size, for checking that a renderer change
// keeps the look: the largest and the mean difference over the colour channels and how many
// pixels differ at all. With a third file, writes the differences as a picture (x8, grey).
#include "engine/render/Png.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: picture_diff BEFORE.png AFTER.png [DIFFERENCE.png]\n");
        return 2;
    }
    engine::Texture a, b;
    if (!engine::ReadPng(argv[1], a) || !engine::ReadPng(argv[2], b)) {
        std::fprintf(stderr, "picture_diff: cannot read both pictures\n");
        return 2;
    }
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "picture_diff: %dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    engine::Texture difference = a;
    int largest = 0;
    long sum = 0, differing = 0;
    const std::size_t pixels = static_cast<std::size_t>(a.width) * a.height;
    for (std::size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(a.pixels[p * 4 + c] - b.pixels[p * 4 + c]);
            sum += d;
            worst = std::max(worst, d);
        }
        largest = std::max(largest, worst);
        differing += worst > 0;
        const auto shown = static_cast<std::uint8_t>(std::min(255, worst * 8));
        difference.pixels[p * 4] = difference.pixels[p * 4 + 1] = difference.pixels[p * 4 + 2] = shown;
        difference.pixels[p * 4 + 3] = 255;
    }
    std::printf("%dx%d: max %d, mean %.4f per channel, %ld of %zu pixels differ (%.2f%%)\n", a.width, a.height, largest,
                static_cast<double>(sum) / static_cast<double>(pixels * 3), differing, pixels,
                100.0 * static_cast<double>(differing) / static_cast<double>(pixels));
    if (argc == 4 && !engine::WritePng(difference, argv[3])) {
        std::fprintf(stderr, "picture_diff: cannot write %s\n", argv[3]);
        return 2;
    }
    return 0;
}
