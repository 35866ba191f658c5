#include "game/online/ScoreAnswers.h"

namespace score {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

bool IsNoData(std::string_view body) { return body.empty() || body == "null"; }

std::vector<ListEntry> ParseList(std::string_view body) {
    std::vector<ListEntry> entries;
    if (IsNoData(body)) return entries;
    const std::vector<std::string_view> lines = Split(body, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = Split(line, ';');
        if (fields.size() < 3) continue;
        entries.push_back(
            {static_cast<int>(i), std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
    }
    return entries;
}

std::vector<std::string> ParseRecord(std::string_view body, std::size_t fieldCount) {
    if (IsNoData(body)) return {};
    const std::vector<std::string_view> fields = Split(body, ';');
    if (fields.size() != fieldCount) return {};
    return {fields.begin(), fields.end()};
}

}  // namespace score
