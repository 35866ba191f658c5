// A player's session from a fresh data folder, played by the executable from a script: a run
// pays the first run's coins, the character page sells a character for them and selects it, the
// shop sells a jetpack upgrade for the run's own coins, the next run is run by the character, and
// a second launch finds both purchases and the coins left kept.
#include "tests/TempFolder.h"
#include "tests/app/PlayScript.h"
#include "tests/app/SavedProgress.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// What the ledger changed of the coins in all, the coins a launch leaves.
int CoinsChanged(const nlohmann::json& report) {
    int sum = 0;
    for (const auto& e : report["events"])
        if (e["event"] == "stock" && e["kind"] == "coins") sum += e["delta"].get<int>();
    return sum;
}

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
    // The first run: a tap, then the runner keeps to the middle lane, on a jetpack picked up
    // every 5 s that carries it over the coins of the air, until it hits something after the
    // last; the player declines to continue, takes the first run's bonus (5000 coins) and goes
    // home with the run's coins beside it.
    std::string script = "at 6 tap 240 400\nat 9 powerup magnet\n";
    for (int t = 9; t <= 69; t += 5) script += "at " + std::to_string(t) + " powerup jetpack\n";
    script += AnswerTheRunsEnd(91, 125);
    // Each page opened may show an ad first, which the player closes once its countdown allows.
    const std::string closeAd = " click CanvasHouseAd/SafeArea/ButtonClose\n";
    // The character page: Stella (002) for 5000 coins, bought and so selected.
    script += "at 132 click ButtonHero\nat 135.5" + closeAd + "at 136 click ItemHero002\nat 137 click ButtonBuyHero\n";
    script += "at 137.5" + closeAd;  // the video a purchase offers, closed: the purchase stands
    // The shop, through the home screen: the jetpack's first level for 500 of the run's coins.
    script += "at 138 click ButtonGoHome\nat 141.5" + closeAd + "at 142 click ButtonShop\nat 145.5" + closeAd +
              "at 146 click ButtonUpgrades\nat 147 click RowJetpack/AllElements/ButBuy\n";
    // The next run, started from the shop's play button.
    script += "at 149 click ButtonPlay\n";
    const nlohmann::json first = Play(folder, script, "--seconds 153", "first");
    ASSERT_TRUE(first.is_object());
    const std::vector<std::string> pages = Field(first, "page", "page");
    EXPECT_TRUE(InOrder(pages, {"home", "run", "saveMe", "bonusFirstBox", "achievement", "home", "constructHero", "home", "shop",
                                "start", "run"}))
        << ::testing::PrintToString(pages);
    EXPECT_EQ(Spent(first, "character"), std::vector<int>{5000});
    EXPECT_EQ(Spent(first, "shop"), std::vector<int>{500});
    EXPECT_EQ(first["modules"]["codeHeroUse"], "002");
    EXPECT_EQ(first["modules"]["statusGame"], "play");
    EXPECT_EQ(first["runner"]["model"], "Hero002");
    EXPECT_EQ(first["modules"]["levelUpgradeRocket"], 1);

    // The second launch: the character is owned and in use, on the home screen; the jetpack's
    // level and the coins left are as the first launch saved them.
    const nlohmann::json second = Play(folder, "", "--seconds 6", "second");
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["modules"]["codeHeroUse"], "002");
    const std::vector<std::string> owned = second["modules"]["listHeroUnlock"];
    EXPECT_EQ(owned, (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(second["runner"]["model"], "Hero002");
    EXPECT_EQ(second["modules"]["statusGame"], "menu");
    EXPECT_EQ(second["modules"]["levelUpgradeRocket"], 1);
    EXPECT_EQ(second["modules"]["totalCoin"], CoinsChanged(first));
}
