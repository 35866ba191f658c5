#include "bench/GoalTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zvbench::FrameBenchGoals;
using zvbench::Goal;
using zvbench::GoalId;
using zvbench::Judge;
using zvbench::Measurement;
using zvbench::Verdict;

// Every goal is a ceiling: its limit itself is met, the next figure above is not.
TEST(GoalTable, EachGoalIsMetUpToItsLimitAndNotAbove) {
    for (const Goal& goal : FrameBenchGoals()) {
        SCOPED_TRACE(goal.what);
        const double above = std::nextafter(goal.limit, std::numeric_limits<double>::infinity());
        EXPECT_EQ(Judge(goal, goal.limit), Verdict::met);
        EXPECT_EQ(Judge(goal, above), Verdict::notMet);
        EXPECT_EQ(Judge(goal, goal.limit + 1000.0), Verdict::notMet);
        if (goal.limit > 0) {
            EXPECT_EQ(Judge(goal, goal.limit / 2), Verdict::met);
        }
        EXPECT_EQ(Judge(goal, std::nullopt), Verdict::notMeasured);
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One line per goal, in order, each with its own verdict: a figure over its limit marks its own
// line and no other, and a goal nobody measured says so.
TEST(GoalTable, PrintsEveryGoalBesideItsOwnFigure) {
    const std::vector<Goal>& goals = FrameBenchGoals();
    std::vector<Measurement> measurements;
    for (const Goal& goal : goals) {
        if (goal.id == GoalId::cpuLoadingScene) continue;
        const double figure = goal.id == GoalId::rssHeadless ? goal.limit + 1.0 : goal.limit;
        measurements.push_back({goal.id, figure, "how"});
    }
    const std::vector<std::string> lines = Lines(zvbench::FormatGoalTable(measurements));
    ASSERT_EQ(lines.size(), goals.size() + 1);  // a heading, then the goals
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const std::string& line = lines[i + 1];
        SCOPED_TRACE(line);
        EXPECT_NE(line.find(goals[i].what), std::string::npos);
        const bool over = goals[i].id == GoalId::rssHeadless, missing = goals[i].id == GoalId::cpuLoadingScene;
        EXPECT_EQ(line.find("NOT met") != std::string::npos, over);
        EXPECT_EQ(line.find("not measured (no figure was taken)") != std::string::npos, missing);
        EXPECT_EQ(line.find("| met (how)") != std::string::npos, !over && !missing);
    }
}

}  // namespace
