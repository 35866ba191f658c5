/*
 * Holds the fixed list of benchmark goals and turns a set of measurements into a printable table.
 * FormatGoalTable walks the goals rather than the measurements, looks up each goal's measurement
 * by id, and has Judge and VerdictText supply the last column. A goal therefore gets its line even
 * when nothing was measured for it, and a measurement whose id matches no goal would be left out.
 */
#include "bench/GoalTable.h"

#include <algorithm>
#include <cstdio>

namespace zvbench {

// Built on the first call and kept for the program's life, so the reference stays valid. The order
// here is the order of the printed lines.
const std::vector<Goal>& FrameBenchGoals() {
    static const std::vector<Goal> goals = {
        {GoalId::simulation, "simulation p99 per frame, paced 60 Hz, busy bot run, bot time left out", 0.25, "ms", 3},
        {GoalId::allocations, "heap allocations per steady frame in play, power-ups included", 0.0, "per frame", 4},
        {GoalId::renderBusyRun, "render p99 at 480x800 on 2 llvmpipe threads, busy run", 8.0, "ms", 2},
        {GoalId::renderHome, "render p99 at 480x800 on 2 llvmpipe threads, home", 8.0, "ms", 2},
        {GoalId::rssHeadless, "peak RSS headless, 10-minute bot run", 64.0, "MB", 1},
        {GoalId::rssWindow, "peak RSS off-screen window, 10-minute bot run", 180.0, "MB", 1},
        {GoalId::cpuToSplash, "CPU before the first splash frame", 100.0, "M instructions", 1},
        {GoalId::cpuLoadingScene, "CPU of the loading scene", 400.0, "M instructions", 1},
    };
    return goals;
}

Verdict Judge(const Goal& goal, const std::optional<double>& figure) {
    if (!figure) return Verdict::notMeasured;
    // A figure equal to the limit is met. The unrounded value is compared, so 8.004 against a
    // limit of 8 prints as "8.00" with two decimals and is still not met.
    return *figure <= goal.limit ? Verdict::met : Verdict::notMet;
}

const char* VerdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::met: return "met";
    case Verdict::notMet: return "NOT met";
    case Verdict::notMeasured: return "not measured";
    }
    // Reached only by a value outside the enumerators; a new verdict needs its own case above.
    return "?";
}

std::string FormatGoalTable(const std::vector<Measurement>& measurements) {
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line, "  %-72s | %-20s | %-14s | %s\n", "goal", "at most", "figure", "verdict");
    out += line;
    for (const Goal& goal : FrameBenchGoals()) {
        // If two measurements carry the same id, the first one is used.
        const auto found = std::find_if(measurements.begin(), measurements.end(),
                                        [&](const Measurement& m) { return m.id == goal.id; });
        const std::optional<double> figure = found != measurements.end() ? found->figure : std::nullopt;
        char limit[64], shown[64];
        // %g drops trailing zeros, so the limits read "0.25 ms" and "64 MB".
        std::snprintf(limit, sizeof limit, "%g %s", goal.limit, goal.unit);
        if (figure) {
            std::snprintf(shown, sizeof shown, "%.*f", goal.decimals, *figure);
        } else {
            std::snprintf(shown, sizeof shown, "-");
        }
        // No newline yet, as a note may follow on the same line.
        std::snprintf(line, sizeof line, "  %-72s | %-20s | %-14s | %s", goal.what, limit, shown,
                      VerdictText(Judge(goal, figure)));
        out += line;
        // Tells apart a goal nobody measured from one whose measurement has no figure: both show
        // "-", but the second gives its own note as the reason.
        if (found == measurements.end()) {
            out += " (no figure was taken)";
        } else if (!found->note.empty()) {
            // Appended to the string rather than printed into the buffer, so a long note is not
            // cut off.
            out += " (" + found->note + ")";
        }
        out += '\n';
    }
    return out;
}

}  // namespace zvbench
