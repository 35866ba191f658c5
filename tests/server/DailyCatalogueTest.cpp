// The mission and challenge catalogues: what a line must hold, and what the game ships.
#include "tests/TempFolder.h"
#include "tests/server/ServerFixture.h"
#include "tools/score-server/DailyCatalogue.h"
#include "tools/score-server/DailyRecordRules.h"

#include <fstream>

namespace servertest {
namespace {

using scoreserver::DailyCatalogue;
using scoreserver::RecordRule;

// Writes catalogue text to a temporary file, loads it through DailyCatalogue::Load under the
// mission or the challenge rule, and checks both what was kept and what was logged. LoadText does
// the writing and loading and hands back the catalogue together with the log lines of that load.
// The tests then judge the log, the number of records and the record chosen for a given day. The
// shipped files go through the same Load, straight from their own folder.
struct Loaded {
    DailyCatalogue catalogue;
    std::vector<std::string> log;
};

// Binary mode keeps "\r\n" in the text as two bytes on any platform. The log is read right after
// Load, so messages from later RecordFor calls are not in it.
Loaded LoadText(const std::string& text, const RecordRule& rule) {
    TempFolder folder("zv-catalogue");
    // The stream is a temporary that closes at the end of this statement, so the text is fully
    // written before Load opens the file.
    std::ofstream(folder.path() / "records.txt", std::ios::binary) << text;
    LogCapture log;
    DailyCatalogue catalogue = DailyCatalogue::Load(folder.path() / "records.txt", rule, log.Sink());
    return {std::move(catalogue), log.Lines()};
}

TEST(DailyCatalogue, TheShippedCataloguesAreWhole) {
    struct Shipped {
        const char* file;
        const RecordRule& rule;
    };
    for (const Shipped& shipped : {Shipped{"missions.txt", scoreserver::MissionRule()},
                                   Shipped{"challenges.txt", scoreserver::ChallengeRule()}}) {
        SCOPED_TRACE(shipped.file);
        LogCapture log;
        DailyCatalogue catalogue =
            DailyCatalogue::Load(scoreserver::DefaultCatalogueFolder() / shipped.file, shipped.rule, log.Sink());
        // Load logs each line it refuses, so an empty log means that every record in the shipped
        // file passed its rule.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{});
        // A floor, not an exact count: records can be added without touching this test.
        EXPECT_GE(catalogue.size(), 20u);
    }
}

// Each case is a three-line file: a comment, a good record and a bad one. The good record must
// survive alone, which shows that a refusal drops one line and not the whole file.
TEST(DailyCatalogue, RefusedLinesAreLoggedByNumberAndSkipped) {
    struct Case {
        const RecordRule& rule;
        const char* good;
        const char* bad;
        // Matched as a part of the message, so later cases for the same rule quote just its
        // beginning.
        const char* reason;
    };
    const RecordRule& mission = scoreserver::MissionRule();
    const RecordRule& challenge = scoreserver::ChallengeRule();
    // Most numbers lie one step outside their range: an item count of 2 or 13 against 3 to 12, or
    // 199 and 2001 coins against 200 to 2000. The range 200,200 fails because min must be below
    // max, and 1,7 keys because max may be at most 6. ÉTÉ takes five bytes in UTF-8, inside the
    // length limits even when bytes are counted, so it has to fail as something other than capital
    // letters A to Z.
    const Case cases[] = {
        {mission, "m1;0;3;0;200", "m2;0;3;0", "expected 5 fields"},
        {mission, "m1;0;3;0;200", "m2;0;3;0;200;1", "expected 5 fields"},
        {mission, "m1;0;3;0;200", "m2;8;3;0;200", "the item kind must be a number from 0 to 7"},
        {mission, "m1;0;3;0;200", "m2;x;3;0;200", "the item kind"},
        {mission, "m1;0;3;0;200", "m2;0;2;0;200", "the item count must be a number from 3 to 12"},
        {mission, "m1;0;3;0;200", "m2;0;13;0;200", "the item count"},
        {mission, "m1;0;3;0;200", "m2;0;3;5;1", "the reward kind must be a number from 0 to 4"},
        {mission, "m1;0;3;0;200", "m2;0;3;0;199", "the amount of coins must be a number from 200 to 2000"},
        {mission, "m1;0;3;0;200", "m2;0;3;0;2001", "the amount of coins"},
        {mission, "m1;0;3;0;200", "m2;0;3;1;6", "the amount of keys must be a number from 1 to 5"},
        {mission, "m1;0;3;0;200", "m2;0;3;2;0", "the amount of hoverboards"},
        {mission, "m1;0;3;0;200", "m2;0;3;4;3", "the amount of score boosters"},
        {mission, "m1;0;3;0;200", "m1;1;4;0;300", "the id m1 is used twice"},
        {mission, "m1;0;3;0;200", "m 2;0;3;0;200", "the id must be"},
        {mission, "m1;0;3;0;200", ";0;3;0;200", "the id must be"},
        {challenge, "c1;RUN;0;100,200", "c2;RU;0;100,200", "the word must be 3 to 8 capital letters"},
        {challenge, "c1;RUN;0;100,200", "c2;RUNNERSUP;0;100,200", "the word must be"},
        {challenge, "c1;RUN;0;100,200", "c2;Run;0;100,200", "the word must be"},
        {challenge, "c1;RUN;0;100,200", "c2;ÉTÉ;0;100,200", "the word must be"},
        {challenge, "c1;RUN;0;100,200", "c2;RUN;7;1,2", "the reward kind"},
        {challenge, "c1;RUN;0;100,200", "c2;RUN;0;100", "the range of coins must be \"min,max\""},
        {challenge, "c1;RUN;0;100,200", "c2;RUN;0;200,200", "the range of coins"},
        {challenge, "c1;RUN;0;100,200", "c2;RUN;0;0,200", "the range of coins"},
        {challenge, "c1;RUN;0;100,200", "c2;RUN;1;1,7",
         "the range of keys must be \"min,max\" with 1 <= min < max <= 6"},
        {challenge, "c1;RUN;0;100,200", "c2;RUN;0;100,20x", "the range of coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        Loaded loaded = LoadText(std::string("# a comment\n") + c.good + "\n" + c.bad + "\n", c.rule);
        EXPECT_EQ(loaded.catalogue.size(), 1u);
        // Stops this test when the count is wrong, because the next lines index log[0].
        ASSERT_EQ(loaded.log.size(), 1u);
        // The comment line counts too: comment 1, good record 2, bad record 3.
        EXPECT_NE(loaded.log[0].find("records.txt:3: "), std::string::npos) << loaded.log[0];
        EXPECT_NE(loaded.log[0].find(c.reason), std::string::npos) << loaded.log[0];
    }
}

// The second record has spaces around it and sits at the upper limits: item kind 7, 12 items,
// reward kind 4 and an amount of 2, where 3 is refused.
TEST(DailyCatalogue, CommentsBlankLinesAndWindowsLineEndsAreFine) {
    Loaded loaded =
        LoadText("# missions\r\n\r\nm1;0;3;0;200\r\n   \r\n  m2;7;12;4;2  \r\n", scoreserver::MissionRule());
    EXPECT_EQ(loaded.log, std::vector<std::string>{});
    ASSERT_EQ(loaded.catalogue.size(), 2u);
    // The day number picks the record. With two records, 20446 gives the first and 20447 the
    // second, so a change to that choice shows up here.
    const std::chrono::sys_days day{std::chrono::days(20446)};  // an even day number
    // The served record is the catalogue line with the date put in after the id:
    // m1;2025-12-24;0;3;0;200.
    EXPECT_EQ(loaded.catalogue.RecordFor(day), "m1;" + scoreserver::IsoDate(day) + ";0;3;0;200");
    EXPECT_EQ(loaded.catalogue.RecordFor(day + std::chrono::days(1)),
              "m2;" + scoreserver::IsoDate(day + std::chrono::days(1)) + ";7;12;4;2");
}

TEST(DailyCatalogue, ACatalogueWithNothingUsableSaysSoOnce) {
    Loaded loaded = LoadText("# only a comment\nc1;run;0;1,2\n", scoreserver::ChallengeRule());
    EXPECT_EQ(loaded.catalogue.RecordFor(std::chrono::sys_days{}), std::nullopt);
    ASSERT_EQ(loaded.log.size(), 2u);
    EXPECT_NE(loaded.log[1].find("no challenge records"), std::string::npos) << loaded.log[1];
}

// 1969-12-31 is day -1, so dates before the epoch must not be rounded towards zero, and 2028-02-29
// checks a leap day.
TEST(DailyCatalogue, DatesAreUtcCalendarDays) {
    using namespace std::chrono;
    EXPECT_EQ(scoreserver::IsoDate(sys_days(year(2026) / 12 / 24)), "2026-12-24");
    EXPECT_EQ(scoreserver::IsoDate(sys_days(year(1969) / 12 / 31)), "1969-12-31");
    EXPECT_EQ(scoreserver::IsoDate(sys_days(year(2028) / 2 / 29)), "2028-02-29");
}

}  // namespace
}  // namespace servertest
