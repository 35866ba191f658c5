// The mission and the challenge of the day, as the endpoints serve them.
#include "tests/server/ServerFixture.h"
#include "tools/score-server/DailyCatalogue.h"

namespace servertest {
namespace {

using namespace std::chrono;

// Asks a running server for the mission and the challenge of the day and checks the records it
// sends. RecordAt sets the server's clock, posts to one endpoint and returns the body, which Split
// cuts into fields for comparison. One test walks through a month of days; the other restarts the
// server on an empty catalogue folder. Both run on each storage backend.
struct DailyEndpoint {
    const char* path;
    const char* table;
    std::size_t fields;
};
// The field counts are one above those of the catalogue lines, 5 and 4, because the served record
// carries the date as its second field.
constexpr DailyEndpoint kDaily[] = {{"/GetMissions.php", "MissionsTarnix", 6},
                                    {"/GetChallenge.php", "ChallengeTarnix", 5}};

// Empty fields are kept, and n semicolons give n + 1 fields. An empty record therefore gives one
// empty field, so front() on the result is valid.
std::vector<std::string> Split(const std::string& record) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t semicolon; (semicolon = record.find(';', start)) != std::string::npos; start = semicolon + 1) {
        fields.push_back(record.substr(start, semicolon - start));
    }
    fields.push_back(record.substr(start));
    return fields;
}

class DailyRecordsTest : public ServerTest {
protected:
    // The clock is set before the request because the answer depends on it. A wrong status is
    // reported, but the body is still returned to the caller.
    std::string RecordAt(const DailyEndpoint& daily, system_clock::time_point when) {
        SetClock(when);
        Answer answer = Post(daily.path, {{"table", daily.table}});
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.body;
    }
};

TEST_P(DailyRecordsTest, EachDayHasItsOwnRecordWithItsDate) {
    const sys_days first = year(2026) / 12 / 24;
    for (const DailyEndpoint& daily : kDaily) {
        SCOPED_TRACE(daily.path);
        std::string yesterday;
        // Thirty days from 24 December end on 22 January, so the walk crosses a month and a year
        // boundary.
        for (sys_days day = first; day < first + days(30); day += days(1)) {
            std::string record = RecordAt(daily, day + hours(12));
            std::vector<std::string> fields = Split(record);
            ASSERT_EQ(fields.size(), daily.fields) << record;
            EXPECT_EQ(fields[1], scoreserver::IsoDate(day));
            // The whole record is compared with the one from noon, so the reward must not vary
            // between requests on the same day either.
            EXPECT_EQ(RecordAt(daily, day), record) << "the day's first second";
            EXPECT_EQ(RecordAt(daily, day + days(1) - seconds(1)), record) << "the day's last second";
            // On the first day yesterday is empty and splits into one empty field, which differs
            // from any real id.
            EXPECT_NE(Split(yesterday).front(), fields.front()) << "the same record as the day before";
            yesterday = record;
        }
    }
}

TEST_P(DailyRecordsTest, WithoutCataloguesTheEndpointsAnswerNullAndSayWhyOnce) {
    TempFolder empty("zv-no-catalogue");
    // The folder is changed between stop and start so that the server comes up with the empty one.
    StopServer();
    options_.catalogue = empty.path();
    StartServer();
    // Three rounds over two endpoints make six requests, yet the log may hold just one line for
    // each catalogue.
    for (int request = 0; request < 3; ++request) {
        for (const DailyEndpoint& daily : kDaily) {
            EXPECT_EQ(Post(daily.path, {{"table", daily.table}}).body, "null");
        }
    }
    std::vector<std::string> lines = log_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("missions.txt"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("challenges.txt"), std::string::npos) << lines[1];
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyRecordsTest, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         BackendName);

}  // namespace
}  // namespace servertest
