/*
 * Checks the fields of mission and challenge lines for DailyCatalogue. Each rule pairs a field
 * count with a check that returns the first problem it finds, or "" when there is none. Both
 * checks look the reward kind up in one table, so a change to its limits affects missions and
 * challenges alike.
 */
#include "tools/score-server/DailyRecordRules.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace scoreserver {
namespace {

constexpr int kMissionItemKinds = 8;
constexpr int kLeastItems = 3, kMostItems = 12;
constexpr std::size_t kShortestWord = 3, kLongestWord = 8;

// What one reward of each kind may be worth: generous, not game-breaking.
struct RewardKind {
    const char* name;
    int least;
    int most;
};
// The position in this table is the kind number used in the catalogue files, so reordering the
// entries changes the meaning of existing lines.
constexpr RewardKind kRewardKinds[] = {
    {"coins", 200, 2000}, {"keys", 1, 5}, {"hoverboards", 1, 3}, {"head starts", 1, 2}, {"score boosters", 1, 2},
};
constexpr int kRewardKindCount = static_cast<int>(std::size(kRewardKinds));

// The whole text must be the number: "80x" stops early, and a leading space or plus sign is
// refused by from_chars. A minus sign is parsed, so negative values need their own test; a number
// too large for int comes back as an error.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// "" when `text` is a number from least to most, otherwise why not.
std::string CheckRange(std::string_view what, std::string_view text, int least, int most) {
    std::optional<int> value = Number(text);
    if (value && *value >= least && *value <= most) return "";
    return std::string(what) + " must be a number from " + std::to_string(least) + " to " + std::to_string(most);
}

std::optional<RewardKind> Reward(std::string_view text) {
    std::optional<int> kind = Number(text);
    if (!kind || *kind >= kRewardKindCount) return std::nullopt;
    return kRewardKinds[*kind];
}

std::string CheckMission(const std::vector<std::string_view>& f) {
    if (auto why = CheckRange("the item kind", f[0], 0, kMissionItemKinds - 1); !why.empty()) return why;
    if (auto why = CheckRange("the item count", f[1], kLeastItems, kMostItems); !why.empty()) return why;
    std::optional<RewardKind> reward = Reward(f[2]);
    // The lookup has just failed, so this range check fails too and supplies the message: kind 5
    // gives "the reward kind must be a number from 0 to 4".
    if (!reward) return CheckRange("the reward kind", f[2], 0, kRewardKindCount - 1);
    return CheckRange(std::string("the amount of ") + reward->name, f[3], reward->least, reward->most);
}

std::string CheckChallenge(const std::vector<std::string_view>& f) {
    std::string_view word = f[0];
    if (word.size() < kShortestWord || word.size() > kLongestWord ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
        return "the word must be 3 to 8 capital letters A-Z";
    }
    std::optional<RewardKind> reward = Reward(f[1]);
    if (!reward) return CheckRange("the reward kind", f[1], 0, kRewardKindCount - 1);
    std::string_view range = f[2];
    std::size_t comma = range.find(',');
    std::optional<int> least = Number(range.substr(0, comma));
    // Without a comma the maximum is none, so a single number is refused.
    std::optional<int> most = comma == std::string_view::npos ? std::nullopt : Number(range.substr(comma + 1));
    // The game draws from least up to, not including, most.
    if (!least || !most || *least < 1 || *most <= *least || *most > reward->most + 1) {
        // The maximum is excluded from the draw, so it may be one above the reward's limit: for
        // coins "200,2001" passes and can give 2000 at most, while "200,2002" is refused.
        return std::string("the range of ") + reward->name +
               " must be \"min,max\" with 1 <= min < max <= " + std::to_string(reward->most + 1);
    }
    return "";
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const RecordRule& MissionRule() {
    static const RecordRule rule{"mission", 4, CheckMission};
    return rule;
}

const RecordRule& ChallengeRule() {
    static const RecordRule rule{"challenge", 3, CheckChallenge};
    return rule;
}

}  // namespace scoreserver
