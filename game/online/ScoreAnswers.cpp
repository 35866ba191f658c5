#include "game/online/ScoreAnswers.h"

#include "game/core/TextEntries.h"

namespace score {

bool IsNoData(std::string_view body) { return body.empty() || body == "null"; }

std::vector<ListEntry> ParseList(std::string_view body) {
    std::vector<ListEntry> entries;
    if (IsNoData(body)) return entries;
    const std::vector<std::string_view> lines = SplitEntries(body, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = SplitEntries(line);
        if (fields.size() < 3) continue;
        entries.push_back(
            {static_cast<int>(i), std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
    }
    return entries;
}

std::vector<std::string> ParseRecord(std::string_view body, std::size_t fieldCount) {
    if (IsNoData(body)) return {};
    const std::vector<std::string_view> fields = SplitEntries(body);
    if (fields.size() != fieldCount) return {};
    return {fields.begin(), fields.end()};
}

}  // namespace score
