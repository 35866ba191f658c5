// The run report's event log: every event is counted, but only a report that is written keeps
// events, and of a long run only the first and the latest ones.
#include "app/GameReport.h"
#include "engine/core/Engine.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// Checks how a GameReport counts, keeps and drops events by posting known numbers of them and
// comparing its totals and JSON. The fixture's helpers post through the static GameEvents and then
// have the report collect, so a test builds its report first, posts moves, then server answers,
// and reads the results last.
class GameReportTest : public ::testing::Test {
protected:
    // Modules is static state shared by the whole test binary, so it is reset on both sides of
    // each test.
    GameReportTest() { Modules::RestoreInitialValues(); }
    ~GameReportTest() override { Modules::RestoreInitialValues(); }

    // Posts `count` moves numbered from `first`, read by the report as the frame loop does.
    static void PostMoves(GameReport& report, int first, int count) {
        for (int i = first; i < first + count; ++i) {
            GameEvents::Post(event::RunnerCommanded{std::to_string(i)});
            // For 3000 moves from 0 this collects after moves 999, 1999 and 2999; the call after
            // the loop picks up any remainder.
            if (i % 1000 == 999) report.CollectEvents();
        }
        report.CollectEvents();
    }
    static void PostServerAnswers(GameReport& report) {
        // The first pair spells out its type because the element type is deduced from it. Order
        // matters: a test expects the last answer to be the final event kept.
        for (const auto& [endpoint, outcome] : {std::pair{"PostScoreZorbavel.php", "accepted"},
                                                {"PostScoreZorbavel.php", "failed"},
                                                {"GetTopScore.php", "data"},
                                                {"GetTopScore.php", "none"}})
            GameEvents::Post(event::ServerAnswered{endpoint, outcome});
        report.CollectEvents();
    }
};

}  // namespace

TEST_F(GameReportTest, WithoutAReportFileEventsAreCountedNotKept) {
    GameReport report(false);
    PostMoves(report, 0, 3000);
    PostServerAnswers(report);
    EXPECT_TRUE(report.EventsToJson().empty());
    EXPECT_EQ(report.omittedEvents(), 3004u);
}

TEST_F(GameReportTest, ALongRunKeepsItsFirstAndLatestEventsAndCountsTheRest) {
    GameReport report(true);
    const int posted = static_cast<int>(GameReport::kFirstEventsKept + GameReport::kLatestEventsKept) + 1500;
    PostMoves(report, 0, posted);
    PostServerAnswers(report);

    const nlohmann::json events = report.EventsToJson();
    // An ASSERT, since the indexing below needs these entries to exist.
    ASSERT_EQ(events.size(), GameReport::kFirstEventsKept + GameReport::kLatestEventsKept);
    EXPECT_EQ(report.omittedEvents(), 1504u);
    EXPECT_EQ(events.front()["command"], "0");
    EXPECT_EQ(events[GameReport::kFirstEventsKept - 1]["command"], std::to_string(GameReport::kFirstEventsKept - 1));
    // Then the latest ones, up to the very last.
    const int firstLatest = posted + 4 - static_cast<int>(GameReport::kLatestEventsKept);
    EXPECT_EQ(events[GameReport::kFirstEventsKept]["command"], std::to_string(firstLatest));
    EXPECT_EQ(events.back()["event"], "server");
    EXPECT_EQ(events.back()["endpoint"], "GetTopScore.php");
}

TEST_F(GameReportTest, TheCountsAndTheServerTallyCoverEveryEventKeptOrNot) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "with a report file" : "without one");
        GameReport report(keep);
        const int moves = static_cast<int>(GameReport::kFirstEventsKept + GameReport::kLatestEventsKept) + 10;
        PostMoves(report, 0, moves);
        PostServerAnswers(report);
        engine::Engine engine{engine::Engine::Options{1, true}};
        const nlohmann::json json = report.Compose(engine, 1, 1, "none", nullptr);
        EXPECT_EQ(json["eventCounts"], (nlohmann::json{{"move", moves}, {"server", 4}}));
        EXPECT_EQ(json["server"], (nlohmann::json{{"scorePosts", 2}, {"accepted", 1}, {"answersWithData", 1}}));
        // Kept plus omitted must equal everything posted: with a report file 14 are omitted,
        // without one all of them.
        EXPECT_EQ(json["eventsOmitted"].get<std::uint64_t>() + json["events"].size(), moves + 4u);
    }
}
