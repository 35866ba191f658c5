#pragma once
#include "tools/score-server/DailyCatalogue.h"
#include "tools/score-server/FormBody.h"
#include "tools/score-server/ScoreStore.h"
#include "tools/score-server/ServerLog.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace scoreserver {

// The current time; tests pass one they move by hand.
using UtcClock = std::function<std::chrono::system_clock::time_point()>;

struct Reply {
    int status = 200;
    std::string text;
};

// The six endpoints of the score service, apart from HTTP: a form body in, a plain-text answer
// out. Safe to call from many threads at once.
class ScoreService {
public:
    ScoreService(ScoreStore& store, DailyCatalogue missions, DailyCatalogue challenges, UtcClock clock, LogLine log);

    // Whether `endpoint` (the last segment of a path, e.g. "GetMissions.php") is one of ours.
    static bool Serves(std::string_view endpoint);
    // Answers a POST to a served endpoint: 200, or 400 with the reason, or 500 when the database
    // failed (logged).
    Reply Handle(std::string_view endpoint, std::string_view body) const;

private:
    Reply PostScore(const FormBody& form) const;
    Reply WorldList(const FormBody& form) const;
    Reply CountryList(const FormBody& form) const;
    Reply RaceList(const FormBody& form) const;
    Reply Mission(const FormBody& form) const;
    Reply Challenge(const FormBody& form) const;
    Reply DailyRecord(const DailyCatalogue& catalogue) const;

    struct Endpoint {
        std::string_view name;
        Reply (ScoreService::*handle)(const FormBody&) const;
    };
    static const Endpoint kEndpoints[];

    ScoreStore& store_;
    DailyCatalogue missions_;
    DailyCatalogue challenges_;
    UtcClock clock_;
    LogLine log_;
};

}  // namespace scoreserver
