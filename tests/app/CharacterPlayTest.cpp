// A player's session from a fresh data folder, played by the executable from a script: a run
// pays the first run's coins, the character page sells a character for them and selects it, the
// next run is run by it, and a second launch finds the purchase kept.
#include "tests/TempFolder.h"
#include "tests/app/PlayScript.h"
#include "tests/app/SavedProgress.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// What the ledger spent for a source, in order.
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
    std::string script = "at 6 tap 240 400\n" + AnswerTheRunsEnd(14, 60);
    // The character page: Stella (002) for 5000 coins, bought and so selected.
    script += "at 62 click ButtonHero\nat 63 click ItemHero002\nat 64 click ButtonBuyHero\n";
    // (The shop's step goes here: a jetpack upgrade bought with coins of the same run.)
    // The next run, started from the character page's play button.
    script += "at 66 click ButtonPlay\n";
    const nlohmann::json first = Play(folder, script, "--seconds 72", "first");
    ASSERT_TRUE(first.is_object());
    const std::vector<std::string> pages = Field(first, "page", "page");
    EXPECT_TRUE(InOrder(pages, {"home", "run", "saveMe", "bonusFirstBox", "achievement", "home", "constructHero", "start", "run"}))
        << ::testing::PrintToString(pages);
    EXPECT_EQ(Spent(first, "character"), std::vector<int>{5000});
    EXPECT_EQ(first["modules"]["codeHeroUse"], "002");
    EXPECT_EQ(first["modules"]["statusGame"], "play");
    EXPECT_EQ(first["runner"]["model"], "Hero002");

    // The second launch: the character is owned and in use, on the home screen.
    const nlohmann::json second = Play(folder, "", "--seconds 6", "second");
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["modules"]["codeHeroUse"], "002");
    const std::vector<std::string> owned = second["modules"]["listHeroUnlock"];
    EXPECT_EQ(owned, (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(second["runner"]["model"], "Hero002");
    EXPECT_EQ(second["modules"]["statusGame"], "menu");
}
