/*
 * Writes ranked entries as list lines, cleaning names and avatars before the separators are added.
 */
#include "tools/score-server/ListBody.h"

namespace scoreserver {

std::string ListField(std::string_view stored) {
    std::string field(stored);
    for (char& c : field) {
        // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would pass
        // for control characters.
        auto byte = static_cast<unsigned char>(c);
        if (c == ';' || byte < 0x20 || byte == 0x7F) c = ' ';
    }
    return field;
}

std::string ListBody(const std::vector<RankedEntry>& entries) {
    if (entries.empty()) return "null";
    std::string body;
    for (const RankedEntry& entry : entries) {
        body += ListField(entry.name);
        body += ';';
        body += entry.avatar ? ListField(*entry.avatar) : "Null";
        body += ';';
        body += std::to_string(entry.value);
        body += '\n';
    }
    return body;
}

}  // namespace scoreserver
