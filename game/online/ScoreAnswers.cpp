/*
 * Turns the raw text of a server answer into values the game can show. ParseList cuts a body into
 * lines and each line into fields, ParseRecord reads a whole body as one record, and both ask
 * IsNoData first. DisplayName works on a single text: it decodes the bytes to code points, tidies
 * and shortens them there, then encodes the result again, so a cut never falls inside a multi-byte
 * sequence. No state is kept between calls, and the results own copies of their text.
 */
#include "game/online/ScoreAnswers.h"

#include "game/core/TextEntries.h"

namespace score {

namespace {

// The next code point of `text` from `at` (moved past it); U+FFFD for a byte that does not begin
// a whole, shortest, valid sequence, which then counts as one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The top bits of the lead byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3
    // and 11110xxx is 4. A stray continuation byte, or 0xF8 and above, gives 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // This test must come before the loop, which reads the continuation bytes with no bounds check
    // of its own.
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The smallest value that needs each length, indexed by that length. The bytes C0 AF decode to
    // 0x2F, which is below 0x80, so this overlong form is refused.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kShortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return 0xFFFD;
    }
    at += static_cast<std::size_t>(length);
    return value;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// What would break a row's one line: C0 and C1 controls, DEL, the line and paragraph separators.
bool BreaksLine(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

}  // namespace

std::string DisplayName(std::string_view name, std::size_t maxCharacters) {
    std::u32string shown;
    bool pendingSpace = false;
    for (std::size_t at = 0; at < name.size();) {
        char32_t c = NextCodePoint(name, at);
        if (BreaksLine(c) || c == U' ') {
            // A space is only remembered here and written once a visible character follows, so
            // leading and trailing spaces vanish and a run becomes one.
            pendingSpace = !shown.empty();
            continue;
        }
        if (pendingSpace) shown += U' ';
        pendingSpace = false;
        shown += c;
        if (shown.size() > maxCharacters) break;  // enough to know it is cut
    }
    if (shown.size() > maxCharacters) {
        constexpr std::size_t kCut = 3;  // "..."
        // With the limit of 16, a longer name keeps 13 characters and gains the three dots.
        shown.resize(maxCharacters > kCut ? maxCharacters - kCut : 0);
        while (!shown.empty() && shown.back() == U' ') shown.pop_back();
        shown += U"...";
    }
    std::string out;
    for (char32_t c : shown) AppendUtf8(out, c);
    return out;
}

bool IsNoData(std::string_view body) { return body.empty() || body == "null"; }

std::vector<ListEntry> ParseList(std::string_view body, std::size_t maxEntries) {
    std::vector<ListEntry> entries;
    if (IsNoData(body)) return entries;
    // Line by line, so that a huge answer costs no more than the entries kept.
    std::size_t start = 0;
    // The counter also advances on skipped lines, so an entry's index stays its place in the body.
    // A last line without a newline sets start to size + 1, which ends the loop.
    for (int i = 0; start <= body.size() && entries.size() < maxEntries; ++i) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view line = body.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = SplitEntries(line);
        if (fields.size() < 3) continue;
        entries.push_back({i, std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
    }
    return entries;
}

std::vector<std::string> ParseRecord(std::string_view body, std::size_t fieldCount) {
    if (IsNoData(body)) return {};
    const std::vector<std::string_view> fields = SplitEntries(body);
    // A record is taken whole or not at all, so a caller that gets fields can index all fieldCount
    // of them.
    if (fields.size() != fieldCount) return {};
    return {fields.begin(), fields.end()};
}

}  // namespace score
