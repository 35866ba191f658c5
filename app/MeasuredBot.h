#pragma once
#include "app/PlayAllocations.h"
#include "game/bot/RunnerBot.h"

#include <chrono>
#include <cstdint>
#include <utility>

// The bot as the frame benchmark runs it: its own time and heap allocations in each frame are
// kept apart, so that the figures of the game it plays leave the player's stand-in out. What
// the game does for the bot's taps and moves stays the game's.
class MeasuredRunnerBot final : public engine::Behaviour<MeasuredRunnerBot, RunnerBot> {
public:
    void Update() override {
        Resume();
        RunnerBot::Update();
        Pause();
    }

    // The bot's own time (ms) and allocations since the last call.
    double TakeFrameMs() { return std::exchange(frameMs_, 0.0); }
    std::uint64_t TakeFrameAllocations() { return std::exchange(frameAllocations_, 0); }

private:
    using Clock = std::chrono::steady_clock;
    void GameAnswerStarted() override { Pause(); }
    void GameAnswerEnded() override { Resume(); }

    void Resume() {
        allocationsAtResume_ = PlayAllocations::Count();
        resumed_ = Clock::now();
    }
    void Pause() {
        frameMs_ += std::chrono::duration<double, std::milli>(Clock::now() - resumed_).count();
        frameAllocations_ += PlayAllocations::Count() - allocationsAtResume_;
    }

    Clock::time_point resumed_;
    std::uint64_t allocationsAtResume_ = 0;
    double frameMs_ = 0.0;
    std::uint64_t frameAllocations_ = 0;
};
