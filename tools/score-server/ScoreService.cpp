/*
 * Turns a form body into a reply by looking the endpoint's name up in one table of member
 * functions. Handle parses the body, finds the entry and calls its handler, which checks the
 * fields with the request readers and then asks the store or a daily catalogue. Handlers report
 * failure by throwing, so they return only 200 replies and Handle turns BadRequest into 400 and
 * StoreError into 500.
 */
#include "tools/score-server/ScoreService.h"

#include "tools/score-server/ListBody.h"
#include "tools/score-server/ScoreRequests.h"

#include <utility>

namespace scoreserver {

// Serves and Handle both search this table, so a new entry is accepted and dispatched at once.
// Names must match exactly, case included.
const ScoreService::Endpoint ScoreService::kEndpoints[] = {
    {"PostScoreZorbavel.php", &ScoreService::PostScore},
    {"GetScoreZorbavel.php", &ScoreService::WorldList},
    {"GetScoreCountryZorbavel.php", &ScoreService::CountryList},
    {"GetDataMultiplayerZorbavel.php", &ScoreService::RaceList},
    {"GetMissions.php", &ScoreService::Mission},
    {"GetChallenge.php", &ScoreService::Challenge},
};

ScoreService::ScoreService(ScoreStore& store, DailyCatalogue missions, DailyCatalogue challenges, UtcClock clock,
                           LogLine log)
    : store_(store),
      missions_(std::move(missions)),
      challenges_(std::move(challenges)),
      clock_(std::move(clock)),
      log_(std::move(log)) {}

bool ScoreService::Serves(std::string_view endpoint) {
    for (const Endpoint& e : kEndpoints) {
        if (e.name == endpoint) return true;
    }
    return false;
}

Reply ScoreService::Handle(std::string_view endpoint, std::string_view body) const {
    std::string error;
    // The body is parsed before the name is looked up, so a malformed body gets 400 even for an
    // unknown endpoint.
    std::optional<FormBody> form = FormBody::Parse(body, &error);
    if (!form) return {400, error + "\n"};
    for (const Endpoint& e : kEndpoints) {
        if (e.name != endpoint) continue;
        // Exceptions of other types pass through to the caller.
        try {
            return (this->*e.handle)(*form);
        } catch (const BadRequest& bad) {
            return {400, std::string(bad.what()) + "\n"};
        } catch (const StoreError& failure) {
            log_(std::string(endpoint) + ": " + failure.what());
            return {500, "the score database failed\n"};
        }
    }
    return {404, "no such endpoint\n"};
}

Reply ScoreService::PostScore(const FormBody& form) const {
    // The reader throws before the store is called, so a refused post changes nothing.
    store_.PostScore(ReadScorePost(form));
    return {200, "Done"};
}

Reply ScoreService::WorldList(const FormBody& form) const {
    RequireTable(form, kScoreTable);
    return {200, ListBody(store_.TopScores(kScoreTable, ReadLimit(form), std::nullopt))};
}

Reply ScoreService::CountryList(const FormBody& form) const {
    RequireTable(form, kScoreTable);
    // Read before the country is tested, so a bad limit is refused even when the country is
    // unknown.
    int limit = ReadLimit(form);
    std::optional<std::string> country = ReadCountry(form);
    // Players whose country is unknown have no country to rank in.
    if (!country) return {200, ListBody({})};
    return {200, ListBody(store_.TopScores(kScoreTable, limit, *country))};
}

Reply ScoreService::RaceList(const FormBody& form) const {
    RequireTable(form, kScoreTable);
    return {200, ListBody(store_.TopRaces(kScoreTable, ReadLimit(form)))};
}

Reply ScoreService::Mission(const FormBody& form) const {
    RequireTable(form, kMissionTable);
    return DailyRecord(missions_);
}

Reply ScoreService::Challenge(const FormBody& form) const {
    RequireTable(form, kChallengeTable);
    return DailyRecord(challenges_);
}

Reply ScoreService::DailyRecord(const DailyCatalogue& catalogue) const {
    // Rounds down to midnight UTC: 23:59 and 00:00 a minute later give different days. A day
    // without a record is still a 200, with the text "null".
    auto today = std::chrono::floor<std::chrono::days>(clock_());
    return {200, catalogue.RecordFor(today).value_or("null")};
}

}  // namespace scoreserver
