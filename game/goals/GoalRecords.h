#pragma once
// The day's mission and challenge records as the score server sends them, checked before the
// game offers one: a record the game could not play (an item kind or reward kind it has no
// table entry for, a count or amount that is not a number) is no record at all.
#include <optional>
#include <string>
#include <string_view>

namespace goals {

// The reward kinds (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters).
inline constexpr int kRewardKinds = 5;

// "server;server;item kind;count;reward kind;amount"
struct MissionRecord {
    int itemKind = 0;
    int count = 0;
    int rewardKind = 0;
    int amount = 0;
};
inline constexpr std::size_t kMissionFields = 6;
// `itemKinds` is how many mission item kinds the game has (Modules::listMissions).
std::optional<MissionRecord> ParseMission(std::string_view text, std::size_t itemKinds);

// "server;server;word;reward kind;min,max" (the amount drawn from min up to, not including, max)
struct ChallengeRecord {
    std::string word;
    int rewardKind = 0;
    int minAmount = 0;
    int maxAmount = 0;
};
inline constexpr std::size_t kChallengeFields = 5;
std::optional<ChallengeRecord> ParseChallenge(std::string_view text);

}  // namespace goals
