// Only the real game writes the player's saved progress: test and tool scenes run on a store of
// their own unless a data folder is named, and then they keep what it holds.
#include "engine/platform/DataFolder.h"
#include "game/content/GameScenes.h"
#include "game/economy/Ledger.h"
#include "game/core/Modules.h"
#include "tests/TempFolder.h"
#include "tests/app/RunGame.h"
#include "tests/app/SavedProgress.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

void SaveCoins(const std::filesystem::path& dataDir, int coins) {
    WithSavedProgress(dataDir, [&] {
        Modules::totalCoin = coins;
        Ledger::Save(&Modules::totalCoin);
    });
}

}  // namespace

class PlayerProgress : public ::testing::Test {
protected:
    PlayerProgress() {
        // The player's default folder lives under this run's own XDG data home.
        const char* previous = std::getenv("XDG_DATA_HOME");
        if (previous) previousHome = previous;
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        playerDir = engine::DataFolder::Default();
    }
    ~PlayerProgress() override {
        if (previousHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", previousHome.c_str(), 1);
    }

    nlohmann::json Launch(const std::string& args) {
        const auto report = home.path() / "report.json";
        Outcome out = RunGame("--headless --report " + report.string() + " " + args);
        EXPECT_EQ(out.exitCode, 0) << out.output;
        std::ifstream in(report);
        return nlohmann::json::parse(in, nullptr, false);
    }

    TempFolder home{"zv-home"};
    std::string previousHome;
    std::filesystem::path playerDir;
};

TEST_F(PlayerProgress, ToolScenesLeaveTheDefaultFolderAlone) {
    Launch("--frames 360");
    ASSERT_TRUE(std::filesystem::exists(playerDir / "preferences.db"));
    SaveCoins(playerDir, 1500);
    for (const GameScene& scene : GameScenes()) {
        if (scene.playerProgress) continue;
        SCOPED_TRACE(scene.name);
        // Long enough for the test track to run out and end its run.
        const auto json = Launch(std::string("--scene ") + scene.name + " --seconds 30");
        EXPECT_EQ(json["scene"], scene.name);
    }
    const auto json = Launch("--frames 360");
    EXPECT_EQ(json["modules"]["totalCoin"], 1500);
    EXPECT_EQ(json["modules"]["totalUseGame"], 2);  // tool runs are no launches of the game
}

TEST_F(PlayerProgress, ToolRunsLeaveTheDefaultFolderAlone) {
    Launch("--frames 360");
    SaveCoins(playerDir, 1500);
    // A look at one track scene, and a script that hands out power-ups, with runs that end.
    const auto script = home.path() / "cheat.txt";
    std::ofstream(script) << "at 7 tap 240 400\nat 10 powerup magnet\nat 12 powerup jetpack\n";
    for (const std::string& args : {std::string("--track-scene harbour --seconds 20"),
                                   "--script " + script.string() + " --seconds 60"}) {
        SCOPED_TRACE(args);
        Launch(args);
    }
    const auto json = Launch("--frames 360");
    EXPECT_EQ(json["modules"]["totalCoin"], 1500);
    EXPECT_EQ(json["modules"]["totalUseGame"], 2);  // tool runs are no launches of the game
}

TEST_F(PlayerProgress, ANamedFolderKeepsItsProgressThroughATestRun) {
    const auto dataDir = home.path() / "named";
    const std::string folder = " --data-dir " + dataDir.string();
    Launch("--frames 360" + folder);
    SaveCoins(dataDir, 1500);
    const auto run = Launch("--scene runner-test --seconds 30" + folder);
    EXPECT_EQ(run["gameStatus"], "over");
    EXPECT_EQ(run["modules"]["totalCoin"], 1500);
    EXPECT_EQ(Launch("--frames 360" + folder)["modules"]["totalCoin"], 1500);
}

// Copies of the game playing on one folder at once: the store ends with every coin their runs
// earned (rewards paid on top may add more), not just the last copy's total. The bot plays with
// a slow person's reactions so that each copy ends, and banks, several runs.
TEST_F(PlayerProgress, CopiesPlayingAtOnceOnOneFolderBankEveryCoin) {
    constexpr int kCopies = 4;
    const auto dataDir = home.path() / "shared";
    Launch("--frames 360 --data-dir " + dataDir.string());
    std::vector<std::thread> copies;
    for (int copy = 1; copy <= kCopies; ++copy)
        copies.emplace_back([&, copy] {
            const auto report = home.path() / ("copy" + std::to_string(copy) + ".json");
            RunGame("--headless --bot-reaction 0.6,0.8 --seed " + std::to_string(copy) + " --seconds 120 --data-dir " +
                    dataDir.string() + " --report " + report.string());
        });
    for (std::thread& copy : copies) copy.join();

    int earned = 0, runs = 0, firstRunBonus = 0;
    for (int copy = 1; copy <= kCopies; ++copy) {
        std::ifstream in(home.path() / ("copy" + std::to_string(copy) + ".json"));
        const auto report = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(report.is_object()) << "copy " << copy;
        for (const auto& e : report["events"]) {
            if (e["event"] == "runEnded") {
                earned += e["coins"].get<int>();
                ++runs;
            }
            if (e["event"] == "stock" && e["source"] == "first run") firstRunBonus += e["delta"].get<int>();
        }
    }
    ASSERT_GT(runs, kCopies);
    // Every copy loaded it unpaid; the first to lose a run paid it, and only that one.
    EXPECT_EQ(firstRunBonus, 5000);
    int stored = 0;
    WithSavedProgress(dataDir, [&] { stored = Modules::totalCoin; });
    EXPECT_GE(stored, earned) << runs << " runs";
}
