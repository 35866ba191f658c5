/*
 * Cuts a separated text into views of its entries, which last only as long as that text, and joins
 * entries back.
 */
#include "game/core/TextEntries.h"

std::vector<std::string_view> SplitEntries(std::string_view text, char separator) {
    std::vector<std::string_view> entries;
    if (text.empty()) return entries;
    std::size_t start = 0;
    for (std::size_t next; (next = text.find(separator, start)) != std::string_view::npos; start = next + 1)
        entries.push_back(text.substr(start, next - start));
    // What follows the last separator is an entry too: for "a;" start is 2, the text's length, and
    // substr gives an empty view.
    entries.push_back(text.substr(start));
    return entries;
}

std::string_view EntryAt(std::string_view text, std::size_t index, char separator) {
    const std::vector<std::string_view> entries = SplitEntries(text, separator);
    return index < entries.size() ? entries[index] : std::string_view{};
}

std::string JoinEntries(std::span<const std::string> entries, char separator) {
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += separator;
        out += entries[i];
    }
    return out;
}
