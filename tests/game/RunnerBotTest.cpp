// The bot hands each of its taps and moves to the game between two marks, so that a bot that
// measures its own cost (the frame benchmark's) leaves the game's answer to them out of it.
#include "MainSceneRunFixture.h"

#include "game/bot/RunnerBot.h"
#include "game/core/GameEvents.h"

namespace {

class MarkingBot final : public engine::Behaviour<MarkingBot, RunnerBot> {
public:
    int commandsInside = 0, commandsOutside = 0;
    int menuTaps = 0;  // marked stretches on the home screen: the taps to play

    void CountTheRest() { commandsOutside += Commands(); }

private:
    void GameAnswerStarted() override {
        commandsOutside += Commands();
        if (Modules::statusGame == StatusGame::menu) ++menuTaps;
    }
    void GameAnswerEnded() override { commandsInside += Commands(); }
    int Commands() { return static_cast<int>(events_.Take<event::RunnerCommanded>().size()); }

    GameEventReader events_{true};
};

using RunnerBotTest = MainSceneRunTest;

TEST_F(RunnerBotTest, HandsEveryTapAndMoveToTheGameBetweenItsMarks) {
    auto* bot = engine.CreateGameObject("Bot")->AddComponent<MarkingBot>();
    for (int frame = 0; frame < 60 * 30; ++frame) Frame();
    bot->CountTheRest();
    ASSERT_GE(bot->runsStarted, 1);
    EXPECT_EQ(bot->menuTaps, bot->runsStarted);
    EXPECT_GT(bot->commandsInside, 3);
    EXPECT_EQ(bot->commandsOutside, 0);
}

}  // namespace
