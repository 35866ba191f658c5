#pragma once
#include "engine/core/Routine.h"
#include "engine/platform/HttpClient.h"
#include "game/online/ScoreAnswers.h"

#include <string>
#include <string_view>

// What the game says to the score server and how it reads the answers. The requests are plain
// form posts; the answers are text.
namespace score {

inline constexpr std::string_view kScoreTable = "useZorbavel";
inline constexpr std::string_view kMissionsTable = "MissionsTarnix";
inline constexpr std::string_view kChallengeTable = "ChallengeTarnix";
inline constexpr std::string_view kListLimit = "30";
inline constexpr std::string_view kAccepted = "Done";  // exactly; any other answer is a refusal

// The saved country code, or "Null" when none is saved.
std::string SavedCountry();

// The player's score post, from the game state.
engine::FormFields PostForm();
// A list request: the score table and the limit, and the country for the country list.
engine::FormFields ListForm();
engine::FormFields CountryListForm();

// Posts the player's score and sets `statusPost` once the server has answered: true when it
// accepted (the race counters it was sent are then delivered and taken off), false otherwise.
// A device without an identifier sends nothing and counts as posted.
engine::Routine PostScore(bool& statusPost);

// Posts `fields` to `link` and hands the answer's text ("" after any failure) to `text`,
// telling the event queue how it went. No link (no server configured) is a failure at once.
// Checks with the score endpoints' period unless the caller has its own.
engine::Routine Fetch(std::string link, engine::FormFields fields, std::string& text);
engine::Routine Fetch(std::string link, engine::FormFields fields, std::string& text, float requestTime);

// The path of an endpoint link, for logs and events (no host, no query).
std::string EndpointName(std::string_view link);

}  // namespace score
