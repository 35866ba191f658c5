/*
 * Turns a packed atlas into bytes and back. Encoding writes a text header with the texture and its
 * sprites, then binary runs of blank and literal pixels. Both decoding functions go through
 * Decode, which pulls words, numbers and pixel bytes in file order from a Reader that remembers
 * its first error. DecodeSpriteAtlas then hands the texture and entries to SpriteAtlas::Adopt,
 * which checks the sprite rectangles and builds the sprites, while DecodeSpriteAtlasPixels keeps
 * the pixels alone. A change to the layout has to be made in the encoder and in Decode together.
 */
#include "engine/ui/SpriteAtlasFile.h"

#include "engine/core/TextFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kMagic = "zorbavel-atlas 1";
// Twice the most the interface atlas may grow to (2048); keeps a damaged header from asking for
// gigabytes.
constexpr int kMaxSide = 4096;
// Checked before space for the entries is reserved, so a damaged count cannot ask for a huge
// block.
constexpr std::size_t kMaxSprites = 100000;

// Lowest byte first whatever the machine's byte order: 258 is written as 02 01 00 00. Reader::U32
// is the inverse.
void AppendU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Floats as their bits in hex: exact, and independent of the locale's decimal point.
std::string FloatBits(float f) {
    // 1.0f becomes "3f800000" and 0.0f becomes "0", as leading zeros are not written. Eight digits
    // are the most 32 bits need, and the string is built from the end pointer, so no terminator is
    // required.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    char text[9];
    const auto end = std::to_chars(text, text + sizeof text, bits, 16).ptr;
    return std::string(text, end);
}

// A name is one word of a line split at spaces, so a space or line break inside it would shift the
// fields after it. The cast to unsigned lets bytes from 0x80 up through, as in UTF-8 names.
bool Printable(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7F;
    });
}

// Reads the header's words and the pixel runs, failing with the first thing that is wrong.
class Reader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader and whatever views it returns.
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    std::string_view Line() {
        const std::size_t end = rest_.find('\n');
        // The last header line needs its newline too; text that ends without one counts as cut
        // short.
        if (end == std::string_view::npos) return Fail("a line is cut short"), std::string_view{};
        const std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return line;
    }
    template <typename T>
    T Number(std::string_view word, const char* what, int base = 10) {
        T value{};
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
        // The whole word must be used up, so "12x" fails although 12 was read. The value is
        // returned even then, which lets callers read several fields and test failed() once,
        // before relying on them.
        if (ec != std::errc() || end != word.data() + word.size()) Fail(std::string("bad ") + what);
        return value;
    }
    float Float(std::string_view word, const char* what) {
        const auto bits = Number<std::uint32_t>(word, what, 16);
        float f = 0.0f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::uint32_t U32() {
        if (rest_.size() < 4) return Fail("the pixels are cut short"), 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        rest_.remove_prefix(4);
        return v;
    }
    std::string_view Bytes(std::size_t count) {
        if (rest_.size() < count) return Fail("the pixels are cut short"), std::string_view{};
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }

    // Only the first reason is kept; later failures usually follow from it and would hide the
    // cause.
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
    std::string error_;
};

// The reader's own error goes before `why`. A cut first line, for instance, comes back empty and
// fails the comparison with kMagic, but is reported as a line cut short. Callers that already know
// the reader failed can therefore pass an empty reason.
std::nullptr_t Refuse(const Reader& in, const std::string& why, std::string* error) {
    if (error) *error = "not an atlas file: " + (in.failed() ? in.error() : why);
    return nullptr;
}

}  // namespace

std::optional<std::string> EncodeSpriteAtlas(const SpriteAtlas& atlas) {
    const TexturePtr& texture = atlas.GetTexture();
    if (!texture || !Printable(texture->name)) return std::nullopt;
    // A texture that holds a remakePixels function instead of its pixels is turned away here,
    // before the loop below reads them.
    if (texture->pixels.size() != static_cast<std::size_t>(texture->width) * texture->height * 4) return std::nullopt;
    std::string out(kMagic);
    out += "\ntexture " + texture->name + " " + std::to_string(texture->width) + " " +
           std::to_string(texture->height) + " " + (texture->mipmaps ? "1" : "0") + " " +
           std::to_string(texture->version) + "\nsprites " + std::to_string(atlas.Entries().size()) + "\n";
    for (const SpriteAtlas::Entry& e : atlas.Entries()) {
        if (!Printable(e.name)) return std::nullopt;
        out += e.name + " " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.width) + " " +
               std::to_string(e.height) + " " + FloatBits(e.pixelsPerUnit);
        for (int i = 0; i < 4; ++i) out += " " + FloatBits(e.border[i]);
        out += "\n";
    }
    // Runs: how many pixels are all zero, then how many follow that are not, then those.
    const std::uint8_t* px = texture->pixels.data();
    const std::size_t count = texture->pixels.size() / 4;
    // All four bytes count, not alpha alone: packing leaves colour in clear pixels next to visible
    // ones, and those must be kept as literals.
    auto blank = [px](std::size_t i) { return std::memcmp(px + i * 4, "\0\0\0\0", 4) == 0; };
    std::string runs;
    std::size_t runCount = 0;
    // Five pixels 0 0 A B 0 give two runs: 2 blank and 2 literal with the bytes of A and B, then 1
    // blank and 0 literal. Each pass takes at least one pixel, so the loop ends. Runs ignore row
    // ends. They gather in a string of their own because their count is written before them.
    for (std::size_t i = 0; i < count;) {
        std::size_t zeros = 0, literal = 0;
        while (i + zeros < count && blank(i + zeros)) ++zeros;
        while (i + zeros + literal < count && !blank(i + zeros + literal)) ++literal;
        AppendU32(runs, static_cast<std::uint32_t>(zeros));
        AppendU32(runs, static_cast<std::uint32_t>(literal));
        runs.append(reinterpret_cast<const char*>(px + (i + zeros) * 4), literal * 4);
        i += zeros + literal;
        ++runCount;
    }
    out += "runs " + std::to_string(runCount) + "\n";
    out += runs;
    return out;
}

namespace {

// The texture and its entries; its pixels written when `keep`, else only checked through.
std::shared_ptr<Texture> Decode(std::string_view bytes, bool keep, std::vector<SpriteAtlas::Entry>& entries,
                                std::string* error) {
    Reader in(bytes);
    if (in.Line() != kMagic) return Refuse(in, "it does not start with \"" + std::string(kMagic) + "\"", error);

    const auto head = SplitWords(in.Line());
    if (head.size() != 6 || head[0] != "texture") return Refuse(in, "no texture line", error);
    auto texture = std::make_shared<Texture>();
    texture->name = std::string(head[1]);
    texture->width = in.Number<int>(head[2], "texture width");
    texture->height = in.Number<int>(head[3], "texture height");
    texture->mipmaps = in.Number<int>(head[4], "mipmap flag") != 0;
    texture->version = in.Number<std::uint64_t>(head[5], "texture version");
    if (in.failed()) return Refuse(in, "", error);
    // Bounds both sides before they are multiplied into the pixel count and memory is reserved.
    if (texture->width <= 0 || texture->height <= 0 || texture->width > kMaxSide || texture->height > kMaxSide)
        return Refuse(in, "a texture of " + std::string(head[2]) + " x " + std::string(head[3]) + " pixels", error);

    const auto spriteHead = SplitWords(in.Line());
    if (spriteHead.size() != 2 || spriteHead[0] != "sprites") return Refuse(in, "no sprites line", error);
    const auto spriteCount = in.Number<std::size_t>(spriteHead[1], "sprite count");
    if (in.failed() || spriteCount > kMaxSprites) return Refuse(in, "bad sprite count", error);
    entries.reserve(spriteCount);
    for (std::size_t i = 0; i < spriteCount && !in.failed(); ++i) {
        const auto w = SplitWords(in.Line());
        // A missing line is left to the check after the loop, so that it is not reported as a
        // wrong number of fields.
        if (in.failed()) break;
        // The name, four integers for the rectangle, the scale and four borders. Whether the
        // rectangle lies inside the texture is not checked here but in Adopt.
        if (w.size() != 10) return Refuse(in, "sprite line " + std::to_string(i + 1) + " has no 10 fields", error);
        SpriteAtlas::Entry e;
        e.name = std::string(w[0]);
        e.x = in.Number<int>(w[1], "sprite x");
        e.y = in.Number<int>(w[2], "sprite y");
        e.width = in.Number<int>(w[3], "sprite width");
        e.height = in.Number<int>(w[4], "sprite height");
        e.pixelsPerUnit = in.Float(w[5], "pixels per unit");
        for (int b = 0; b < 4; ++b) e.border[b] = in.Float(w[6 + b], "border");
        entries.push_back(std::move(e));
    }
    if (in.failed()) return Refuse(in, "", error);

    const auto runHead = SplitWords(in.Line());
    if (runHead.size() != 2 || runHead[0] != "runs") return Refuse(in, "no runs line", error);
    const auto runCount = in.Number<std::size_t>(runHead[1], "run count");
    if (in.failed()) return Refuse(in, "", error);
    const std::size_t pixelCount = static_cast<std::size_t>(texture->width) * texture->height;
    // Written once, run after run: filling the whole texture first would write it twice.
    std::vector<std::uint8_t>& pixels = texture->pixels;
    if (keep) pixels.reserve(pixelCount * 4);
    std::size_t at = 0;
    // The run count needs no limit of its own: each run takes at least eight bytes, so a count
    // that is too large fails in U32 once the input is used up.
    for (std::size_t r = 0; r < runCount; ++r) {
        // The blank count comes first in the file; declarators of one declaration are evaluated
        // left to right, so the two reads keep that order.
        const std::size_t zeros = in.U32(), literal = in.U32();
        if (in.failed()) break;
        // `at` never passes pixelCount, so the subtraction cannot wrap. Testing before the pixels
        // are inserted keeps them within the space reserved.
        if (zeros + literal > pixelCount - at) return Refuse(in, "the runs cover more than the texture", error);
        const std::string_view bytes = in.Bytes(literal * 4);
        if (in.failed()) break;
        // Counted even when the pixels are not kept, so the total is checked in both modes.
        at += zeros + literal;
        if (!keep) continue;
        pixels.insert(pixels.end(), zeros * 4, 0);
        const auto* literalPixels = reinterpret_cast<const std::uint8_t*>(bytes.data());
        pixels.insert(pixels.end(), literalPixels, literalPixels + bytes.size());
    }
    if (in.failed()) return Refuse(in, "", error);
    if (at != pixelCount) return Refuse(in, "the runs cover less than the texture", error);
    if (!in.atEnd()) return Refuse(in, "bytes follow the last run", error);

    return texture;
}

}  // namespace

std::shared_ptr<SpriteAtlas> DecodeSpriteAtlas(std::string_view bytes, std::string* error,
                                               std::function<bool(std::vector<std::uint8_t>&)> remakePixels) {
    std::vector<SpriteAtlas::Entry> entries;
    // The pixels are kept only when there is no function to remake them. This has to be asked
    // before remakePixels is moved into the texture below, as a moved-from function may be empty.
    const auto texture = Decode(bytes, !remakePixels, entries, error);
    if (!texture) return nullptr;
    texture->remakePixels = std::move(remakePixels);
    auto atlas = std::make_shared<SpriteAtlas>();
    if (!atlas->Adopt(texture, std::move(entries))) {
        if (error) *error = "not an atlas file: a sprite reaches outside the texture";
        return nullptr;
    }
    return atlas;
}

// Decodes the whole file again with the pixels kept and drops the entries. `pixels` is replaced
// only on success; after a failure it still holds what the caller put there.
bool DecodeSpriteAtlasPixels(std::string_view bytes, std::vector<std::uint8_t>& pixels, std::string* error) {
    std::vector<SpriteAtlas::Entry> entries;
    const auto texture = Decode(bytes, true, entries, error);
    if (!texture) return false;
    pixels = std::move(texture->pixels);
    return true;
}

}  // namespace engine
