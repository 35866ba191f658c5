// A player's session as the executable plays it from a script: every command reaches the game
// as a finger would, and the report tells each page it passed through.
#include "tests/TempFolder.h"
#include "tests/app/PlayScript.h"
#include "tests/app/SavedProgress.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>


TEST(PlayFlow, ATapSwipesAndACrashGoThroughTheGameOverFlowAndBackHome) {
    TempFolder folder{"zv-play"};
    // A returning player: the first-run guide (which keeps the runner from crashing) is done.
    WithSavedProgress(folder.path(), [] {
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
    });
    // The run begins about 2.7 s after the tap (the camera's swing, then the runner's start).
    std::string script = "at 6 tap 240 400\nat 9 swipe left\nat 9.8 swipe up\nat 10.8 swipe down\n";
    // Then the runner keeps to the middle lane until it hits something; the player declines the
    // offer to continue, takes the first run's bonus and leaves the new-best page and the
    // results page by its home button.
    script += AnswerTheRunsEnd(14, 120);
    const nlohmann::json report = Play(folder, script, "--seconds 120");
    ASSERT_TRUE(report.is_object());

    const auto pages = Field(report, "page", "page");
    EXPECT_TRUE(InOrder(pages, {"home", "start", "run", "gameOver", "saveMe", "bonusFirstBox", "highScore", "achievement", "home"}))
        << report["events"].dump();
    EXPECT_TRUE(InOrder(Field(report, "move", "command"), {"left", "up", "down"})) << report["events"].dump();
    const auto statuses = Field(report, "status", "to");
    EXPECT_TRUE(InOrder(statuses, {"start", "play", "over", "menu"}));
    bool ended = false;
    for (const auto& e : report["events"]) ended = ended || e["event"] == "runEnded";
    EXPECT_TRUE(ended);
    EXPECT_TRUE(report["ui"]["drawCalls"].get<int>() >= 1);
}

TEST(PlayFlow, ScriptedSwipesSteerTheRunnerOnTheTestTrack) {
    TempFolder folder{"zv-test-track"};
    // Each swipe once the side lane is clear of what stands in it near the start.
    const nlohmann::json report =
        Play(folder, "at 2 swipe left\nat 3 swipe up\nat 4 swipe right\nat 5 swipe right\n",
             "--scene runner-test --seconds 6");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(Field(report, "move", "command"), (std::vector<std::string>{"left", "up", "right", "right"}))
        << report["events"].dump();
    std::vector<int> lanes;
    std::vector<std::string> states;
    for (const auto& e : report["events"])
        if (e["event"] == "runner") {
            if (lanes.empty() || lanes.back() != e["lane"].get<int>()) lanes.push_back(e["lane"].get<int>());
            states.push_back(e["statusHero"].get<std::string>());
        }
    EXPECT_EQ(lanes, (std::vector<int>{-1, 0, 1}));
    EXPECT_TRUE(InOrder(states, {"jump", "run"}));
    EXPECT_EQ(report["runner"]["statusHero"], "run");
}

TEST(PlayFlow, ScriptedClicksOpenTheSettingsAndTheLanguageListAndTheBackKeyClosesThem) {
    TempFolder folder{"zv-dialogs"};
    const nlohmann::json report =
        Play(folder, "at 6 click ButtonSetting\nat 7 click ButtonLanguage\nat 8 back\nat 8.5 back\n", "--seconds 9.5");
    ASSERT_TRUE(report.is_object());
    EXPECT_TRUE(InOrder(Field(report, "page", "page"), {"home", "mesSetting", "listLanguageBox", "mesSetting", "home"}))
        << report["events"].dump();
    EXPECT_EQ(report["page"], "home");
    EXPECT_EQ(report["modules"]["statusGame"], "menu");  // no tap went through to the run
}

TEST(PlayFlow, AFirstRunGoesThroughTheGuideTheHoverboardAndTheHeadStartThenCrashesAndGoesHome) {
    TempFolder folder{"zv-first"};
    // Swipe left, right, up and down, double tap for the board, then the head-start button.
    std::string script = "at 7 tap 240 400\nat 10.5 swipe left\nat 11.5 swipe right\nat 12.5 swipe up\n"
                         "at 13.5 swipe down\nat 14.5 doubletap\nat 15.5 click headStart\n";
    script += AnswerTheRunsEnd(22, 90);
    const nlohmann::json report = Play(folder, script, "--seconds 90");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["modules"]["gameGuide"], "NO");
    EXPECT_TRUE(InOrder(Field(report, "move", "command"), {"left", "right", "up", "down", "hoverboard"}));
    EXPECT_TRUE(InOrder(Field(report, "powerUpStart", "kind"), {"hoverboard", "hoverbike"}));
    EXPECT_TRUE(InOrder(Field(report, "page", "page"), {"home", "start", "run", "gameOver", "saveMe", "achievement", "home"}))
        << report["events"].dump();
    EXPECT_EQ(report["modules"]["totalHeadStart"], 2);  // one of the three spent
}
