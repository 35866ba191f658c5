#pragma once
#include "app/PlayAllocations.h"
#include "game/bot/RunnerBot.h"

#include <chrono>
#include <cstdint>

// The bot as the frame benchmark runs it: its own time and heap allocations in each frame are
// kept apart, so that the figures of the game it plays leave the player's stand-in out.
class MeasuredRunnerBot final : public engine::Behaviour<MeasuredRunnerBot, RunnerBot> {
public:
    void Update() override {
        const std::uint64_t allocationsBefore = PlayAllocations::Count();
        const auto start = std::chrono::steady_clock::now();
        RunnerBot::Update();
        frameMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        frameAllocations_ += PlayAllocations::Count() - allocationsBefore;
    }

    // The bot's time (ms) and allocations since the last call.
    double TakeFrameMs() { return std::exchange(frameMs_, 0.0); }
    std::uint64_t TakeFrameAllocations() { return std::exchange(frameAllocations_, 0); }

private:
    double frameMs_ = 0.0;
    std::uint64_t frameAllocations_ = 0;
};
