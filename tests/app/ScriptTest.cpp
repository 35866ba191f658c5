/*
 * Feeds small scripts to the parser and checks the timed commands that come out, the errors for
 * malformed lines, and the effect of commands on the engine's input. Parse yields either a Script
 * or a ScriptError. RunDue then hands the commands due by a given time to a callback, which here
 * records line numbers or passes the command to ApplyToInput. Input changes are read after
 * NewFrame.
 */
#include "app/Script.h"
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

TEST(Script, ParsesCommandsAndPlaysThemInTimeOrder) {
    auto parsed = Script::Parse(
        "# warm-up\n"
        "at 1.5 swipe left\n"
        "at 0.5 tap 240 400   # play\n"
        "\n"
        "at 2 doubletap\n"
        "at 2 click ButtonPause\n"
        "at 3 screenshot shot.png\n",
        "run.txt");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).message;
    Script script = std::get<Script>(parsed);
    // The swipe is a finger's press, two moves and a release; the double tap two taps.
    ASSERT_EQ(script.commands().size(), 9u);
    EXPECT_EQ(script.commands()[0].kind, ScriptCommand::Kind::Tap);
    EXPECT_FLOAT_EQ(script.commands()[0].y, 400.0f);
    // The double tap's second tap is timed after 2, so the click sorts between the two taps.
    EXPECT_EQ(script.commands()[6].argument, "ButtonPause");  // equal times keep file order

    std::vector<int> lines;
    script.RunDue(1.9, [&](const ScriptCommand& c) { lines.push_back(c.line); });
    EXPECT_EQ(lines, (std::vector<int>{3, 2, 2, 2, 2}));
    script.RunDue(2.0, [&](const ScriptCommand& c) { lines.push_back(c.line); });
    EXPECT_EQ(lines, (std::vector<int>{3, 2, 2, 2, 2, 5, 6}));
    EXPECT_FALSE(script.finished());
}

TEST(Script, BadLinesNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"swipe left", "expected 'at"},       {"at soon tap 1 2", "expected 'at"},
        {"at -1 back", "expected 'at"},       {"at 1 jump", "unknown command 'jump'"},
        {"at 1 tap 240", "takes 2"},          {"at 1 tap x y", "numbers"},
        {"at 1 swipe sideways", "direction"}, {"at 1 back now", "takes 0"},
        {"at nan back", "finite"},            {"at inf back", "finite"},
        {"at 1 tap nan 3", "finite"},         {"at 1 tap 3 -inf", "finite"},
        {"at 1 powerup rocket", "unknown item kind 'rocket'"},
    };
    for (auto [line, message] : cases) {
        auto parsed = Script::Parse(std::string("at 0 back\n") + line + "\n", "bad.txt");
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << line;
        const std::string& error = std::get<ScriptError>(parsed).message;
        EXPECT_EQ(error.rfind("bad.txt:2: ", 0), 0u) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(Script, InputCommandsReachTheInputAsAFingerWould) {
    engine::Input input;
    auto script = std::get<Script>(Script::Parse("at 0 press 10 20\nat 0 back\nat 1 swipe up\n", "s"));
    script.RunDue(0.0, [&](const ScriptCommand& c) { EXPECT_TRUE(ApplyToInput(c, input)); });
    input.NewFrame();
    EXPECT_TRUE(input.backPressed());
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_FLOAT_EQ(input.GetTouch(0).screenPosition.x, 10.0f);

    // A swipe up: pressed, dragged upwards over frames, released; never a shortcut swipe.
    std::vector<engine::Vector2> path;
    // Steps of 1/60 s let the press, moves and release fall in separate frames; the four path
    // points come from those.
    for (double t = 1.0; t < 1.2; t += 1.0 / 60.0) {
        script.RunDue(t, [&](const ScriptCommand& c) { EXPECT_TRUE(ApplyToInput(c, input)); });
        input.NewFrame();
        EXPECT_TRUE(input.swipes().empty());
        for (const engine::Touch& touch : input.touchEvents()) path.push_back(touch.screenPosition);
    }
    ASSERT_EQ(path.size(), 4u);
    // Screen y shrinks upwards here.
    EXPECT_LT(path.back().y, path.front().y - 100.0f);
    EXPECT_EQ(path.back().x, path.front().x);
}
