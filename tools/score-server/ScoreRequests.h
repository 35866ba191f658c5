#pragma once
#include "tools/score-server/FormBody.h"
#include "tools/score-server/ScoreStore.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scoreserver {

// A request the server refuses; what() is the one-line reason it answers with.
class BadRequest : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

inline constexpr std::string_view kScoreTable = "useZorbavel";
inline constexpr std::string_view kMissionTable = "MissionsTarnix";
inline constexpr std::string_view kChallengeTable = "ChallengeTarnix";

// Every reader below throws BadRequest naming the field at fault.

// The "table" field must be `table`.
void RequireTable(const FormBody& form, std::string_view table);

// A score post: table, idUser, name, avatar, score, country, win, lose, fail.
ScorePost ReadScorePost(const FormBody& form);

// "limit": how many list lines, 1 to 100.
int ReadLimit(const FormBody& form);

// "country": none when it is "Null" or empty (unknown).
std::optional<std::string> ReadCountry(const FormBody& form);

}  // namespace scoreserver
