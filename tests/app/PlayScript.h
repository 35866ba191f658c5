#pragma once
// Playing the executable from a script on a data folder, and reading what its report says.
#include "tests/TempFolder.h"
#include "tests/app/RunGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

// Runs the executable on the data folder with the script and returns its report; `name` names
// the script and report files, so that several launches on one folder keep theirs.
inline nlohmann::json Play(const TempFolder& folder, const std::string& script, const std::string& args,
                           const std::string& name = "play") {
    const auto scriptFile = folder.path() / (name + ".txt");
    std::ofstream(scriptFile) << script;
    const auto report = folder.path() / (name + ".json");
    const Outcome outcome = RunGame("--headless --data-dir " + folder.path().string() + " --script " +
                                    scriptFile.string() + " --report " + report.string() + " " + args);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
}

// The field of every event of that kind, in order.
inline std::vector<std::string> Field(const nlohmann::json& report, const char* event, const char* field) {
    std::vector<std::string> out;
    for (const auto& e : report["events"])
        if (e["event"] == event) out.push_back(e[field].get<std::string>());
    return out;
}

// True when `wanted` appears in `seen` in order (other entries may come between).
inline bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const std::string& s : seen)
        if (next < wanted.size() && s == wanted[next]) ++next;
    return next == wanted.size();
}

// From `from` to `to` seconds, every 3 s: what a player presses to leave a run's end: "no thanks"
// on the offer to continue, the first run's bonus, the new-best page, the results page's home
// button and the close button of an ad shown on the way home. Presses on what is not shown do
// nothing.
inline std::string AnswerTheRunsEnd(int from, int to) {
    std::string script;
    for (int t = from; t < to; t += 3)
        for (const char* what : {"ButtonNoThanks", "ButtonTake", "TapToContinue", "ButtonGoHome",
                                 "CanvasHouseAd/SafeArea/ButtonClose"})
            script += "at " + std::to_string(t) + " click " + what + "\n";
    return script;
}

