/*
 * Turns the server's delimited text into mission and challenge records, or into nothing if any
 * checked field is wrong. The parsers first test the number of fields, which makes the indexing
 * after it valid, then pass the numbers through Count and RewardKind. The first two fields are
 * counted but not looked at.
 */
#include "game/goals/GoalRecords.h"

#include "game/core/TextEntries.h"

#include <charconv>

namespace goals {
namespace {

// A plain decimal count: digits only (no sign, no spaces), small enough for an int.
std::optional<int> Count(std::string_view field) {
    // Nine digits reach 999999999 at most, which fits an int.
    if (field.empty() || field.size() > 9) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end test refuses "12a". The sign needs its own test because from_chars would read "-0"
    // as 0.
    if (ec != std::errc() || end != field.data() + field.size() || field.front() == '-') return std::nullopt;
    return value;
}

std::optional<int> RewardKind(std::string_view field) {
    std::optional<int> kind = Count(field);
    if (!kind || *kind >= kRewardKinds) return std::nullopt;
    return kind;
}

}  // namespace

std::optional<MissionRecord> ParseMission(std::string_view text, std::size_t itemKinds) {
    const std::vector<std::string_view> f = SplitEntries(text);
    if (f.size() != kMissionFields) return std::nullopt;
    const std::optional<int> item = Count(f[2]), count = Count(f[3]), reward = RewardKind(f[4]), amount = Count(f[5]);
    if (!item || !count || !reward || !amount) return std::nullopt;
    // A count of 0 could never be reached: the first item already passes it.
    if (static_cast<std::size_t>(*item) >= itemKinds || *count < 1) return std::nullopt;
    // "a;b;2;30;0;500" gives item kind 2, count 30, reward kind 0 and amount 500, provided there
    // are at least three item kinds.
    return MissionRecord{*item, *count, *reward, *amount};
}

std::optional<ChallengeRecord> ParseChallenge(std::string_view text) {
    const std::vector<std::string_view> f = SplitEntries(text);
    if (f.size() != kChallengeFields || f[2].empty()) return std::nullopt;
    const std::optional<int> reward = RewardKind(f[3]);
    const std::vector<std::string_view> range = SplitEntries(f[4], ',');
    if (!reward || range.size() != 2) return std::nullopt;
    const std::optional<int> low = Count(range[0]), high = Count(range[1]);
    // Equal ends pass: "200,200" is accepted, "300,200" is not.
    if (!low || !high || *low > *high) return std::nullopt;
    return ChallengeRecord{std::string(f[2]), *reward, *low, *high};
}

}  // namespace goals
