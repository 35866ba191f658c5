#pragma once
#include <cstdint>

namespace engine::text_detail {

// Spaces a line may break after (and drops at its end). No-break spaces are not among them.
inline bool IsBreakSpace(std::uint32_t c) {
    return c == 0x20 || c == 0x3000 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B && c != 0x2007);
}

// Ideographs, kana and hangul: a line may break between any two of them.
inline bool IsCjkLetter(std::uint32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0x1100 && c <= 0x11FF) || (c >= 0x20000 && c <= 0x2FFFF) || (c >= 0xFF66 && c <= 0xFF9F);
}

// Closing marks that end a phrase: a line may break after them, never before.
inline bool IsCjkClosing(std::uint32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0x300D: case 0x300F: case 0x3011: case 0xFF01: case 0xFF09:
        case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0x30FB:
            return true;
        default:
            return false;
    }
}

// Small kana and the length mark belong to the syllable before them.
inline bool IsNoLineStart(std::uint32_t c) {
    switch (c) {
        case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083:
        case 0x3085: case 0x3087: case 0x308E: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7:
        case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5:
        case 0x30F6: case 0x30FC: case 0x309D: case 0x309E: case 0x30FD: case 0x30FE: case 0x3005:
            return true;
        default:
            return IsCjkClosing(c);
    }
}

// Whether a line may end between `before` and `after`: after spaces, and between CJK letters.
inline bool CanBreakBefore(std::uint32_t before, std::uint32_t after) {
    if (IsBreakSpace(after)) return false;
    if (IsBreakSpace(before)) return true;
    return (IsCjkLetter(before) || IsCjkClosing(before)) && IsCjkLetter(after) && !IsNoLineStart(after);
}

}  // namespace engine::text_detail
