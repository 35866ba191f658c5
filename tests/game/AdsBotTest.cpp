// A bot plays on the desktop's house ads: the game-over check shows the ad at every second
// game over, the bot closes it as a player does, and the runs go on.
#include "HouseAd.h"
#include "MainSceneRunFixture.h"

#include "game/bot/RunnerBot.h"
#include "engine/platform/Input.h"
#include "game/core/GameEvents.h"

#include <cmath>
#include <vector>

namespace {

using AdsBotTest = MainSceneRunTest;

TEST_F(AdsBotTest, TheAdShowsAtEverySecondGameOverAndTheBotClosesItAndPlaysOn) {
    ASSERT_TRUE(house_ad::Configure("google"));
    GameEventReader events(true);
    auto* bot = engine.CreateGameObject("Bot")->AddComponent<RunnerBot>();
    bot->SetReaction(0.5f, 0.9f);  // slow enough to lose a run now and then
    std::vector<double> gameOvers, adsShown;
    int adsClosed = 0;
    for (int frame = 0; frame < 60 * 600 && gameOvers.size() < 4; ++frame) {
        engine::Input::Current().NewFrame();
        Frame();
        events.Read([&](const GameEvent& e) {
            if (std::holds_alternative<event::RunEnded>(e.data)) gameOvers.push_back(e.time);
            if (const auto* ad = std::get_if<event::AdHappened>(&e.data); ad && ad->kind == "interstitial") {
                if (ad->happened == "shown") adsShown.push_back(e.time);
                if (ad->happened == "closed") ++adsClosed;
            }
        });
    }
    ASSERT_GE(gameOvers.size(), 4u) << "the bot lost too few runs; runs started " << bot->runsStarted
                                     << ", status " << ToString(Modules::statusGame);
    for (std::size_t i = 0; i < gameOvers.size(); ++i) {
        bool adThen = false;
        for (double shown : adsShown) adThen |= std::abs(shown - gameOvers[i]) < 0.2;
        EXPECT_EQ(adThen, i % 2 == 1) << "game over " << i + 1;
    }
    EXPECT_EQ(adsClosed, bot->adsClosed);
    EXPECT_GE(bot->adsClosed, 2);
    EXPECT_GE(bot->runsStarted, 4) << "the runs went on after the ads";
}

}  // namespace
