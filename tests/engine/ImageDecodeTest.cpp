// Decoding pictures from outside: PNG and JPEG to RGBA, everything else, oversized and damaged
// files refused with a reason, and the crop the avatar takes.
#include "engine/render/ImageDecode.h"
#include "tests/TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using zvtest::Rgba;

// Every pixel different from its neighbours, alpha included.
Rgba Pattern(int x, int y) {
    // The casts wrap modulo 256: at x=100, y=30 blue is 790, stored as 22, and alpha is 255 minus
    // (130 & 127), which is 253. Red and green are the coordinates themselves, so within 256x256
    // no two pixels are equal and a shifted or flipped picture can't pass.
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x * 7 + y * 3),
            static_cast<std::uint8_t>(255 - ((x + y) & 0x7f))};
}

// A PNG of Pattern with `channels` of it (1: the red value as grey, 4: all of it).
std::string EncodePng(int width, int height, int channels) {
    return zvtest::EncodePng(width, height, channels, Pattern);
}

// A real JPEG whose frame header claims `width` x `height`; its data holds 16x16 pixels.
std::string JpegClaiming(std::uint16_t width, std::uint16_t height) {
    std::string file = zvtest::EncodeJpeg(16, 16, {90, 90, 90, 255});
    // FF C0 starts the baseline frame header; its length and precision take the three bytes after
    // the marker, then come height and width, high byte first. 30000 is 0x7530 and is written as
    // 75 30. Just these four bytes change, so the scan data still belongs to the small picture.
    const std::size_t frame = file.find("\xff\xc0");
    file[frame + 5] = static_cast<char>(height >> 8);
    file[frame + 6] = static_cast<char>(height);
    file[frame + 7] = static_cast<char>(width >> 8);
    file[frame + 8] = static_cast<char>(width);
    return file;
}

Rgba PixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    // Rows are tightly packed, four bytes per pixel: in a 64 wide image x=3, y=2 lies at
    // (2*64+3)*4 = 524. There is no bounds check, so the vector must hold the full width x height
    // x 4 bytes.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

TEST(ImageDecode, PngBecomesTopDownRgbaWithEveryPixelKept) {
    struct Case {
        int width, height, channels;
    };
    // 256x256 runs through every red and green value, and 64x48 reveals a mix-up of width and
    // height that a square image would hide.
    for (const Case c : {Case{256, 256, 4}, Case{64, 48, 4}, Case{64, 48, 1}, Case{1, 1, 4}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.channels));
        const engine::DecodedImage image = engine::DecodeImage(EncodePng(c.width, c.height, c.channels));
        ASSERT_TRUE(image.ok) << image.error;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                Rgba expected = Pattern(x, y);
                if (c.channels == 1) expected = {expected[0], expected[0], expected[0], 255};
                ASSERT_EQ(PixelAt(image.pixels, c.width, x, y), expected) << "at " << x << "," << y;
            }
    }
}

TEST(ImageDecode, JpegBecomesOpaqueRgba) {
    const Rgba colour = {200, 40, 90, 255};
    const engine::DecodedImage image = engine::DecodeImage(zvtest::EncodeJpeg(64, 48, colour));
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 48);
    for (int i = 0; i < 64 * 48; ++i) {
        const Rgba p = PixelAt(image.pixels, 64, i % 64, i / 64);
        // JPEG is lossy, so even a uniform colour needs a tolerance, here 6 per channel. Alpha
        // isn't in the file; the decoder supplies it, so it must be exactly 255.
        for (int channel = 0; channel < 3; ++channel) ASSERT_NEAR(p[channel], colour[channel], 6) << "pixel " << i;
        ASSERT_EQ(p[3], 255);
    }
}

TEST(ImageDecode, WhatIsNoPngOrJpegIsRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // Errors are matched as a part of the text, so "damaged PNG" leaves the detail open. In the
    // Huffman case the segment length 0x0213 is 531: 2 length bytes, 1 table byte, 16 counts and
    // 512 symbols. The counts are 32 each, 512 codes in total, where a table holds 256.
    const Case cases[] = {
        {"nothing", "", "no image data"},
        {"text", "<html>not found</html>", "not a PNG or JPEG image"},
        {"GIF", "GIF89a\x01\x00\x01\x00\x80\x00\x00", "not a PNG or JPEG image"},
        {"BMP", "BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", "not a PNG or JPEG image"},
        {"a PNG signature alone", std::string("\x89PNG\r\n\x1a\n", 8), "damaged PNG (the file ends early)"},
        {"a PNG signature, then noise", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\x5a'), "damaged PNG"},
        {"a JPEG start and end, nothing between", "\xff\xd8\xff\xd9", "damaged JPEG"},
        // More codes than a table holds: stb_image 2.27 wrote past its table on this one.
        {"a Huffman table of 512 codes",
         std::string("\xff\xd8\xff\xc4\x02\x13\x00", 7) + std::string(16, '\x20') + std::string(512, '\x01') +
             "\xff\xd9",
         "damaged JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::DecodedImage image = engine::DecodeImage(c.bytes);
        EXPECT_FALSE(image.ok);
        EXPECT_NE(image.error.find(c.error), std::string::npos) << image.error;
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(ImageDecode, HeadersOverTheLimitsAreRefusedBeforeDecoding) {
    engine::ImageLimits fewPixels;
    // 100x100 is 10000 pixels, one over this limit, though both sides are well within 2048, so it
    // is the pixel count that refuses it.
    fewPixels.maxPixels = 9999;
    struct Case {
        const char* name;
        std::string file;
        engine::ImageLimits limits;
        const char* error;
    };
    // These files hold far less data than their headers claim, so decoding them would give a
    // "damaged" error; getting the size error instead shows that the header was checked first.
    // 4000x10 and 10x2049 exceed the limit on one side each, and 2048x2048 shows that it is
    // inclusive.
    const Case cases[] = {
        {"PNG", zvtest::PngClaiming(30000, 30000), {}, "image of 30000x30000, over the limit of 2048 per side"},
        {"PNG", zvtest::PngClaiming(4000, 10), {}, "image of 4000x10, over the limit of 2048 per side"},
        {"PNG", zvtest::PngClaiming(10, 2049), {}, "image of 10x2049, over the limit of 2048 per side"},
        {"PNG", zvtest::PngClaiming(100, 100), fewPixels, "image of 100x100, over the limit of 9999 pixels"},
        {"JPEG", JpegClaiming(30000, 30000), {}, "image of 30000x30000, over the limit of 2048 per side"},
        {"JPEG", JpegClaiming(100, 100), fewPixels, "image of 100x100, over the limit of 9999 pixels"},
        // Within every limit: these reach the decoder, which finds too little pixel data.
        {"PNG", zvtest::PngClaiming(2048, 2048), {}, "damaged PNG ("},
        {"JPEG", JpegClaiming(2048, 2048), {}, "damaged JPEG ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::DecodedImage image = engine::DecodeImage(c.file, c.limits);
        EXPECT_FALSE(image.ok);
        EXPECT_NE(image.error.find(c.error), std::string::npos) << image.error;
    }
}

TEST(ImageDecode, AFileOverTheByteLimitIsRefusedWhole) {
    const std::string png = EncodePng(64, 48, 4);
    engine::ImageLimits limits;
    // One byte too few refuses the file, and the exact size further down lets it through: the
    // limit is inclusive.
    limits.maxBytes = png.size() - 1;
    const engine::DecodedImage image = engine::DecodeImage(png, limits);
    EXPECT_FALSE(image.ok);
    EXPECT_EQ(image.error,
              "image of " + std::to_string(png.size()) + " bytes, over the limit of " + std::to_string(png.size() - 1));
    limits.maxBytes = png.size();
    EXPECT_TRUE(engine::DecodeImage(png, limits).ok);
}

TEST(ImageDecode, EveryCutShortFileIsRefused) {
    for (const std::string& file : {EncodePng(64, 48, 4), zvtest::EncodeJpeg(64, 48, {10, 200, 30, 255})}) {
        ASSERT_TRUE(engine::DecodeImage(file).ok);
        // Runs from one byte kept to one byte missing, so even a file that lost just its last byte
        // must be refused. Zero bytes is the "no image data" case tested above.
        for (std::size_t cut = 1; cut < file.size(); ++cut) {
            const engine::DecodedImage image = engine::DecodeImage(std::string_view(file).substr(0, cut));
            ASSERT_FALSE(image.ok) << "kept " << cut << " of " << file.size() << " bytes";
            ASSERT_FALSE(image.error.empty());
        }
    }
}

TEST(ImageDecode, TexturesOfTheWholeImageOrOfARectangle) {
    const engine::DecodedImage image = engine::DecodeImage(EncodePng(256, 200, 4));
    ASSERT_TRUE(image.ok) << image.error;

    // Rows count from the top, so the lower-left 128x128 of a 200 high image starts at y = 200 -
    // 128 = 72.
    const engine::PixelRect corner = engine::LowerLeftCorner(image, 128, 128);
    EXPECT_EQ((std::array{corner.x, corner.y, corner.width, corner.height}), (std::array{0, 72, 128, 128}));
    struct Case {
        const char* name;
        engine::PixelRect rect;
        engine::PixelRect expected;  // after clipping
    };
    // Clipping keeps the overlap: x from -10 to 10 leaves 0 to 10 and y from -5 to 15 leaves 0 to
    // 15, hence 10x15. From 250,190 there are 6 columns and 10 rows left. In the far case x +
    // width is 4,000,000,000, more than a 32-bit int holds, so a plain int sum would overflow.
    const Case cases[] = {
        {"the lower-left corner", corner, corner},
        {"inside", {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"over the top-left edges", {-10, -5, 20, 20}, {0, 0, 10, 15}},
        {"over the bottom-right edges", {250, 190, 20, 20}, {250, 190, 6, 10}},
        {"outside", {300, 0, 10, 10}, {0, 0, 0, 0}},
        {"far outside", {2'000'000'000, 2'000'000'000, 2'000'000'000, 5}, {0, 0, 0, 0}},
        {"negative size", {10, 10, -5, 10}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Texture texture = engine::MakeTexture(image, c.rect, "avatar");
        EXPECT_EQ(texture.name, "avatar");
        // A rectangle with nothing left gives an empty texture that still has its name; the pixel
        // loops then don't run.
        ASSERT_EQ(texture.width, c.expected.width);
        ASSERT_EQ(texture.height, c.expected.height);
        ASSERT_EQ(texture.pixels.size(), static_cast<std::size_t>(texture.width) * texture.height * 4);
        for (int y = 0; y < texture.height; ++y)
            for (int x = 0; x < texture.width; ++x)
                ASSERT_EQ(PixelAt(texture.pixels, texture.width, x, y), Pattern(c.expected.x + x, c.expected.y + y))
                    << "at " << x << "," << y;
    }

    // An image smaller than the requested corner is taken whole, at its own size: 64x48 from y =
    // 0.
    const engine::PixelRect small = engine::LowerLeftCorner(engine::DecodeImage(EncodePng(64, 48, 4)), 128, 128);
    EXPECT_EQ((std::array{small.x, small.y, small.width, small.height}), (std::array{0, 0, 64, 48}));

    const engine::Texture whole = engine::MakeTexture(image, "whole");
    EXPECT_EQ(whole.width, 256);
    EXPECT_EQ(whole.height, 200);
    EXPECT_EQ(whole.pixels, image.pixels);
}

}  // namespace
