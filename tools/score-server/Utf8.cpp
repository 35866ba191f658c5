/*
 * Checks text in one pass: ASCII bytes pass at once, and a longer sequence is judged by its lead
 * byte, which sets its length and the range of its second byte. Empty text is valid.
 */
#include "tools/score-server/Utf8.h"

namespace scoreserver {

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char lead = *p++;
        if (lead < 0x80) continue;
        int extra;
        unsigned least, most = 0xBF;  // bounds of the second byte, which rule out overlongs and surrogates
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            // For example, E0 80 AF fails because 80 is below A0.
            extra = 2, least = lead == 0xE0 ? 0xA0 : 0x80, most = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, least = lead == 0xF0 ? 0x90 : 0x80, most = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Must come before the reads below, which would otherwise run past the end.
        if (end - p < extra) return false;
        if (*p < least || *p > most) return false;
        for (int i = 1; i < extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
        }
        p += extra;
    }
    return true;
}

}  // namespace scoreserver
