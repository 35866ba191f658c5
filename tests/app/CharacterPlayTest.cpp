// A player's session from a fresh data folder, played by the executable from a script: a run
// pays the first run's coins, the character page sells a character for them and selects it, the
// next run is run by it, and a second launch finds the purchase kept.
#include "tests/TempFolder.h"
#include "tests/app/RunGame.h"
#include "tests/app/SavedProgress.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

nlohmann::json Play(const TempFolder& folder, const std::string& name, const std::string& script, const std::string& args) {
    const auto scriptFile = folder.path() / (name + ".txt");
    std::ofstream(scriptFile) << script;
    const auto report = folder.path() / (name + ".json");
    const Outcome outcome = RunGame("--headless --data-dir " + folder.path().string() + " --script " +
                                    scriptFile.string() + " --report " + report.string() + " " + args);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<std::string> Pages(const nlohmann::json& report) {
    std::vector<std::string> out;
    for (const auto& e : report["events"])
        if (e["event"] == "page") out.push_back(e["page"].get<std::string>());
    return out;
}

bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const std::string& s : seen)
        if (next < wanted.size() && s == wanted[next]) ++next;
    return next == wanted.size();
}

// What the ledger spent from a source, in order.
std::vector<int> Spent(const nlohmann::json& report, const std::string& source) {
    std::vector<int> out;
    for (const auto& e : report["events"])
        if (e["event"] == "stock" && e["source"] == source && e["delta"].get<int>() < 0) out.push_back(-e["delta"].get<int>());
    return out;
}

}  // namespace

TEST(CharacterPlay, ARunPaysForACharacterThatRunsTheNextRunAndIsKeptForTheNextLaunch) {
    TempFolder folder{"zv-characters"};
    // A returning player's first run: the first-run guide, which keeps the runner from
    // crashing, is done; nothing else is saved.
    WithSavedProgress(folder.path(), [] {
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
    });
    // The first run: a tap, then the runner keeps to the middle lane until it hits something;
    // the player declines to continue, takes the first run's bonus (5000 coins) and goes home.
    std::string script = "at 6 tap 240 400\n";
    for (int t = 14; t < 60; t += 3)
        for (const char* what : {"ButtonNoThanks", "ButtonTake", "TapToContinue", "ButtonGoHome"})
            script += "at " + std::to_string(t) + " click " + what + "\n";
    // The character page: Stella (002) for 5000 coins, bought and so selected.
    script += "at 62 click ButtonHero\nat 63 click ItemHero002\nat 64 click ButtonBuyHero\n";
    // (The shop's step goes here: a jetpack upgrade bought with coins of the same run.)
    // The next run, started from the character page's play button.
    script += "at 66 click ButtonPlay\n";
    const nlohmann::json first = Play(folder, "first", script, "--seconds 72");
    ASSERT_TRUE(first.is_object());
    EXPECT_TRUE(InOrder(Pages(first), {"home", "run", "saveMe", "bonusFirstBox", "achievement", "home", "constructHero", "start", "run"}))
        << ::testing::PrintToString(Pages(first));
    EXPECT_EQ(Spent(first, "character"), std::vector<int>{5000});
    EXPECT_EQ(first["modules"]["codeHeroUse"], "002");
    EXPECT_EQ(first["modules"]["statusGame"], "play");
    EXPECT_EQ(first["runner"]["model"], "Hero002");

    // The second launch: the character is owned and in use, on the home screen.
    const nlohmann::json second = Play(folder, "second", "", "--seconds 6");
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["modules"]["codeHeroUse"], "002");
    const std::vector<std::string> owned = second["modules"]["listHeroUnlock"];
    EXPECT_EQ(owned, (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(second["runner"]["model"], "Hero002");
    EXPECT_EQ(second["modules"]["statusGame"], "menu");
}
