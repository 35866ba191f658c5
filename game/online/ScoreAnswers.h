#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The score server's answers, read as the game reads them (outside input: any text is safe).
namespace score {

// One line of a list answer: name, avatar address and value, with the line's index in the
// body (empty lines count). Lines with fewer than three fields are left out.
struct ListEntry {
    int index = 0;
    std::string name;
    std::string avatar;
    std::string value;
};
// "null" or "" is no data.
bool IsNoData(std::string_view body);
// At most `maxEntries`, the first ones.
std::vector<ListEntry> ParseList(std::string_view body, std::size_t maxEntries = SIZE_MAX);

// A player's name from a list as a row shows it: one line of valid UTF-8 (control characters,
// line and paragraph separators become spaces, broken bytes U+FFFD, runs of spaces one), at
// most `maxCharacters` characters, cut ones ending in "...". "" when nothing is left to show.
inline constexpr std::size_t kNameCharacters = 16;
std::string DisplayName(std::string_view name, std::size_t maxCharacters = kNameCharacters);

// The fields of a record of the day, or none when the body is no data or has another count.
std::vector<std::string> ParseRecord(std::string_view body, std::size_t fieldCount);

}  // namespace score
