/*
 * Turns UTF-8 text into two parallel arrays, code points and their colours, taking out colour tags
 * on the way. ParseRichText walks the bytes once: at a '<' it tries a closing tag, then an opening
 * one through ParseColorValue, and whatever is not a valid tag goes through DecodeOne as ordinary
 * characters. The stack holds the colours to return to, so tags nest. The helpers keep no state
 * and compare names without regard to ASCII case.
 */
#include "engine/text/detail/RichText.h"

#include <array>

namespace engine::text_detail {
namespace {

// ASCII only and independent of the locale; bytes of multi-byte characters pass through unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes the digits without '#'. "ff8000" with baseAlpha 0.5 gives 1, 0.502, 0 and 0.5; a fourth
// pair replaces baseAlpha rather than multiplying it. `out` is untouched on failure.
bool ParseHexColor(std::string_view hex, float baseAlpha, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::array<float, 4> channel{0, 0, 0, baseAlpha};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

// The colour a <color=...> value names; the alpha of a name or of #rrggbb is the label's.
bool ParseColorValue(std::string_view value, float baseAlpha, Color& out) {
    // The length check keeps a lone quote from matching itself as both ends, which would make
    // size() - 2 wrap around.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1), baseAlpha, out);
    if (!NamedColor(value, out)) return false;
    out.a = baseAlpha;
    return true;
}

// One code point from `text` at `i` (advanced past it); U+FFFD for a bad or cut sequence.
std::uint32_t DecodeOne(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    if ((lead & 0xE0) == 0xC0) { length = 2; cp = lead & 0x1F; min = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; cp = lead & 0x0F; min = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; cp = lead & 0x07; min = 0x10000; }
    else {
        // A stray continuation byte or an impossible lead is skipped alone, so decoding picks up
        // again at the next byte.
        ++i;
        return 0xFFFD;
    }
    std::size_t k = i + 1;
    for (int n = 1; n < length; ++n, ++k) {
        // The byte that broke the sequence is not consumed: E2 82 41 gives U+FFFD and then 'A'. As
        // k starts at i + 1, the caller moves forward even on bad input.
        if (k >= text.size() || (byte(k) & 0xC0) != 0x80) {
            i = k;  // the bytes read so far stand for one bad character
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    // Refuses overlong forms (C0 80 would decode to 0, below the minimum 0x80), surrogates and
    // values past the end of Unicode. E2 82 AC passes as 0x20AC.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

}  // namespace

// Alpha comes out as 1; ParseColorValue puts the label's own in its place. `out` is untouched for
// an unknown name.
bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        std::uint32_t rgb;
    };
    static constexpr Named kNames[] = {
        {"white", 0xFFFFFF}, {"black", 0x000000},  {"red", 0xFF0000},    {"green", 0x008000},
        {"lime", 0x00FF00},  {"blue", 0x0000FF},   {"yellow", 0xFFFF00}, {"orange", 0xFFA500},
        {"cyan", 0x00FFFF},  {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF}, {"grey", 0x808080},
        {"gray", 0x808080},  {"purple", 0x800080}, {"brown", 0xA52A2A},  {"silver", 0xC0C0C0},
        {"navy", 0x000080},  {"teal", 0x008080},   {"olive", 0x808000},  {"maroon", 0x800000},
    };
    for (const Named& n : kNames) {
        if (EqualsNoCase(name, n.name)) {
            out = {static_cast<float>((n.rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((n.rgb >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(n.rgb & 0xFF) / 255.0f, 1.0f};
            return true;
        }
    }
    return false;
}

bool ParseRichText(std::string_view utf8, bool rich, const Color& base, std::size_t maxCharacters,
                   std::vector<std::uint32_t>& chars, std::vector<Color>& colors, std::vector<Color>& stack) {
    // Clearing keeps the capacity, so a caller that reuses its vectors stops allocating once they
    // have grown.
    chars.clear();
    colors.clear();
    stack.clear();
    Color current = base;
    std::size_t i = 0;
    // Where the next '>' is: found once for every '<' before it, so a run of unclosed '<' is
    // not searched again from each one.
    std::size_t nextClose = 0;
    while (i < utf8.size()) {
        if (rich && utf8[i] == '<') {
            // In "a<b<color=red>c" the '>' found from the first '<' still lies ahead of the
            // second, so it is reused; the first '<' becomes text and the second starts a valid
            // tag. Once npos, no later '<' can have a '>' either.
            if (nextClose != std::string_view::npos && nextClose <= i) nextClose = utf8.find('>', i);
            if (nextClose != std::string_view::npos) {
                const std::string_view tag = utf8.substr(i, nextClose - i + 1);
                // With nothing open, a closing tag falls through and stays as text.
                if (EqualsNoCase(tag, "</color>") && !stack.empty()) {
                    current = stack.back();
                    stack.pop_back();
                    i += tag.size();
                    continue;
                }
                Color color;
                // Seven characters of prefix and the final '>' are cut off: "<color=red>" has 11,
                // leaving 3 for "red". The alpha passed is the label's, not that of an enclosing
                // tag.
                if (StartsWithNoCase(tag, "<color=") &&
                    ParseColorValue(tag.substr(7, tag.size() - 8), base.a, color)) {
                    stack.push_back(current);
                    current = color;
                    i += tag.size();
                    continue;
                }
            }
        }
        const std::uint32_t cp = DecodeOne(utf8, i);
        if (cp == '\r') continue;  // "\r\n" ends a line as "\n" does
        // Tested only once another character has been decoded, so a text of exactly maxCharacters,
        // even with valid tags after it, does not count as longer.
        if (chars.size() == maxCharacters) return true;
        chars.push_back(cp);
        colors.push_back(current);
    }
    return false;
}

}  // namespace engine::text_detail
