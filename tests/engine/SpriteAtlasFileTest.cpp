/*
 * Checks that a packed sprite atlas survives encoding and decoding exactly, and that damaged bytes
 * are refused with the right reason by each way of reading them. The bytes are a text header,
 * ending in a line that counts the runs, followed by the binary runs of pixels. DecodeSpriteAtlas
 * either keeps the pixels or, given a callback, leaves them out for the texture to remake on
 * request, while DecodeSpriteAtlasPixels reads the pixels alone. SmallAtlas() supplies the good
 * atlas, and the damaged cases edit its encoded form.
 */
#include "engine/ui/SpriteAtlasFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::DecodeSpriteAtlas;
using engine::DecodeSpriteAtlasPixels;
using engine::EncodeSpriteAtlas;
using engine::SpriteAtlas;
using engine::Texture;
using engine::Vector4;

namespace {

// A picture with a transparent half (the runs of zeros) and a visible half that varies.
Texture HalfVisible(int width, int height, std::uint8_t seed) {
    Texture t;
    t.width = width;
    t.height = height;
    // The cast comes first so that the whole product is worked out in size_t rather than int; a 40
    // by 24 picture takes 3840 bytes.
    t.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) {
            std::uint8_t* p = &t.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(seed + x);
            p[1] = static_cast<std::uint8_t>(seed + y);
            p[2] = seed;
            // Alpha stays within 1 to 255, so no pixel of this half is fully transparent: x 39 and
            // y 23 give 897, which leaves 132 after the remainder, hence 133.
            p[3] = static_cast<std::uint8_t>(1 + (x * y) % 255);
        }
    return t;
}

// The atlas must be packed before it has a texture to encode. It is checked with EXPECT because
// gtest's ASSERT macros return without a value and so cannot be used in a function that returns
// one.
std::shared_ptr<SpriteAtlas> SmallAtlas() {
    auto atlas = std::make_shared<SpriteAtlas>();
    // Values such as 0.1f here and 0.3f below have no exact binary form, so a header that wrote
    // floats with too few digits would fail the exact comparisons of the round trip.
    atlas->Add("badge", HalfVisible(40, 24, 7), 2.0f, Vector4(3.5f, 1.25f, 3.5f, 0.1f));
    atlas->Add("icon", HalfVisible(16, 16, 90));
    atlas->Add("dot", HalfVisible(2, 1, 200), 0.3f);
    EXPECT_TRUE(atlas->Pack(256));
    return atlas;
}

std::string Bytes(const SpriteAtlas& atlas) {
    auto bytes = EncodeSpriteAtlas(atlas);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or("");
}

}  // namespace

// Read back, the atlas draws the same: the same texture, and every sprite where it was, to the bit.
TEST(SpriteAtlasFile, ReadsBackTheAtlasItWrote) {
    const auto written = SmallAtlas();
    std::string error;
    const auto read = DecodeSpriteAtlas(Bytes(*written), &error);
    ASSERT_NE(read, nullptr) << error;

    const Texture& a = *written->GetTexture();
    const Texture& b = *read->GetTexture();
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.height, a.height);
    EXPECT_EQ(b.mipmaps, a.mipmaps);
    EXPECT_EQ(b.version, a.version);
    EXPECT_EQ(b.pixels, a.pixels);
    EXPECT_EQ(read->Entries(), written->Entries());
    ASSERT_EQ(read->Names(), written->Names());
    for (const std::string& name : written->Names()) {
        const auto want = written->Find(name), got = read->Find(name);
        ASSERT_NE(got, nullptr) << name;
        // The sprite must point at the texture of the atlas just read, not at an equal copy or at
        // the written atlas's texture.
        EXPECT_EQ(got->texture, read->GetTexture()) << name;
        EXPECT_EQ(got->uvMin, want->uvMin) << name;
        EXPECT_EQ(got->uvMax, want->uvMax) << name;
        EXPECT_EQ(got->size, want->size) << name;
        EXPECT_EQ(got->border, want->border) << name;
    }
    // Writing what was read gives the same bytes: a baked file can be checked by comparing bytes.
    EXPECT_EQ(Bytes(*read), Bytes(*written));
}

TEST(SpriteAtlasFile, WritesNothingItCouldNotReadBack) {
    EXPECT_FALSE(EncodeSpriteAtlas(SpriteAtlas{}).has_value()) << "no texture";
    SpriteAtlas spaced;
    spaced.Add("two words", HalfVisible(4, 4, 1));
    // Packing succeeds first, so the space in the name is what is left to cause the refusal, not a
    // missing texture as in the case above.
    ASSERT_TRUE(spaced.Pack(64));
    EXPECT_FALSE(EncodeSpriteAtlas(spaced).has_value());
}

// A damaged or foreign file is refused with its reason, never read past its end.
TEST(SpriteAtlasFile, RefusesDamagedFilesWithTheReason) {
    const auto atlas = SmallAtlas();
    const std::string good = Bytes(*atlas);
    // Only the start of the line, up to the width, so a replacement changes the width and leaves
    // the fields after it alone.
    const std::string textureLine = "texture ui-atlas " + std::to_string(atlas->GetTexture()->width);
    const std::size_t runsLine = good.find("runs ");
    // The binary runs begin right after the newline that ends the runs line. This relies on "runs
    // " not occurring earlier in the header, for instance at the end of a sprite name.
    const std::size_t pixelsStart = good.find('\n', runsLine) + 1;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Skips the five characters of "runs "; stoul then stops by itself at the newline.
    const std::size_t runCount = std::stoul(good.substr(runsLine + 5));
    // Overwrites four bytes with the lowest byte first, so 0x7FFFFFFF is stored as FF FF FF 7F. At
    // pixelsStart this replaces the opening number of the first run.
    auto setU32 = [&](std::size_t at, std::uint32_t v) {
        std::string s = good;
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // Each reason is a part of the expected message, and each edit should trip just one check. The
    // count is 4 although SmallAtlas() adds three sprites, so the atlas contributes one itself.
    // Turning "icon " into "icon" joins the name to its first number and loses a field, while "dot
    // 9999" puts digits before the first number, so that 5 would become 99995. With one run fewer
    // counted, the last run's bytes are still there, yet the shortfall must be what is reported.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "cut short"},
        {"a PNG", "\x89PNG\r\n\x1a\n....", "does not start with"},
        {"another version", replaced("zorbavel-atlas 1", "zorbavel-atlas 2"), "does not start with"},
        {"no texture line", replaced("texture ", "picture "), "no texture line"},
        {"a texture too big", replaced(textureLine, "texture ui-atlas 99999"), "pixels"},
        {"a width that is no number", replaced(textureLine, "texture ui-atlas 6x"), "bad texture width"},
        {"more sprites than lines", replaced("sprites 4", "sprites 9"), "sprite line"},
        {"a sprite with a field missing", replaced("icon ", "icon"), "fields"},
        {"a sprite outside the texture", replaced("dot ", "dot 9999"), "outside the texture"},
        {"cut in the header", good.substr(0, runsLine + 3), "cut short"},
        {"cut in the pixels", good.substr(0, good.size() - 5), "cut short"},
        {"runs past the texture", setU32(pixelsStart, 0x7FFFFFFF), "cover more"},
        {"runs short of the texture",
         replaced("runs " + std::to_string(runCount), "runs " + std::to_string(runCount - 1)), "cover less"},
        {"bytes after the last run", good + "x", "follow the last run"},
    };
    // Passing a callback is what selects reading without keeping the pixels. The runs must still
    // be checked in that mode, since the cases with bad runs expect the same refusal.
    const auto remake = [](std::vector<std::uint8_t>&) { return true; };
    for (const auto& c : cases) {
        // Alike whether the pixels are kept, left to be made again, or all that is read.
        std::string kept, left, pixelsOnly;
        std::vector<std::uint8_t> pixels;
        EXPECT_EQ(DecodeSpriteAtlas(c.bytes, &kept), nullptr) << c.what;
        EXPECT_EQ(DecodeSpriteAtlas(c.bytes, &left, remake), nullptr) << c.what;
        // The reason is compared as a std::string because == on two char pointers would compare
        // addresses. In the skipped case the message is copied from the first read, so the loop
        // below passes for it without testing anything more.
        if (std::string(c.reason) != "outside the texture")  // the pixels alone place no sprite
            EXPECT_FALSE(DecodeSpriteAtlasPixels(c.bytes, pixels, &pixelsOnly)) << c.what;
        else
            pixelsOnly = kept;
        for (const std::string* error : {&kept, &left, &pixelsOnly})
            EXPECT_NE(error->find(c.reason), std::string::npos) << c.what << ": " << *error;
    }
}

// An atlas read with its pixels left in the file places every sprite as one that keeps them,
// makes the same pixels when asked (not before), and writes no file of itself, which would
// hold none.
TEST(SpriteAtlasFile, LeavesThePixelsToBeMadeAgainWhenAskedTo) {
    const auto written = SmallAtlas();
    const std::string bytes = Bytes(*written);
    int made = 0;
    std::string error;
    // The callback holds bytes and made by reference and is kept by the texture for later, so both
    // must outlive any call to remakePixels.
    const auto read = DecodeSpriteAtlas(bytes, &error, [&](std::vector<std::uint8_t>& pixels) {
        ++made;
        return DecodeSpriteAtlasPixels(bytes, pixels);
    });
    ASSERT_NE(read, nullptr) << error;
    const Texture& t = *read->GetTexture();
    EXPECT_TRUE(t.pixels.empty());
    EXPECT_EQ(t.width, written->GetTexture()->width);
    EXPECT_EQ(t.height, written->GetTexture()->height);
    EXPECT_EQ(read->Entries(), written->Entries());
    EXPECT_EQ(read->Find("icon")->uvMax, written->Find("icon")->uvMax);
    EXPECT_EQ(made, 0);
    std::vector<std::uint8_t> pixels;
    // Asking the texture runs the callback, which decodes the pixels from the same bytes; the
    // count going from 0 to 1 shows that this request, and not the read, did the work.
    ASSERT_TRUE(t.remakePixels(pixels));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pixels, written->GetTexture()->pixels);
    EXPECT_FALSE(EncodeSpriteAtlas(*read).has_value());
}
