#pragma once
#include <optional>
#include <string>
#include <vector>

// The frame benchmark's goals: each a figure that must stay at or under its limit. The table is
// printed, never asserted: a time depends on the machine's load.
namespace zvbench {

enum class GoalId {
    simulation,        // p99 per frame, paced, busy bot run, the bot's own time left out
    allocations,       // heap allocations per steady frame in play
    renderBusyRun,     // p99 at 480x800 on two rasteriser threads
    renderHome,
    rssHeadless,       // peak, 10 minutes of bot play
    rssWindow,
    cpuToSplash,       // instructions before the first splash frame is shown
    cpuLoadingScene,   // instructions of the loading scene's frames
};

struct Goal {
    GoalId id;
    const char* what;
    double limit;  // at most
    const char* unit;
    int decimals;  // of the figure as printed
};

const std::vector<Goal>& FrameBenchGoals();

enum class Verdict { met, notMet, notMeasured };
Verdict Judge(const Goal& goal, const std::optional<double>& figure);
const char* VerdictText(Verdict verdict);

// A figure for one goal: none, with the reason in `note`, when it could not be measured; else
// the note says how it was measured.
struct Measurement {
    GoalId id;
    std::optional<double> figure;
    std::string note;
};

// One line per goal, in the goals' order, each with its limit, figure and verdict; a goal with
// no measurement is "not measured".
std::string FormatGoalTable(const std::vector<Measurement>& measurements);

}  // namespace zvbench
