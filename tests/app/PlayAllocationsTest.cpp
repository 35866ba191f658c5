#include "app/PlayAllocations.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint64_t allocationsSoFar = 0;
std::uint64_t FakeCount() { return allocationsSoFar; }

struct Frame {
    bool inPlay;
    std::uint64_t made;  // allocations in the frame, the bot's among them
    std::uint64_t bot;
};

// Only steady frames count (in play, and in play on the frame before), and the bot's own
// allocations are left out of them.
TEST(PlayAllocations, CountsTheSteadyFramesInPlayWithoutTheBot) {
    PlayAllocations::InstallCounter(&FakeCount);
    const Frame frames[] = {
        {false, 9, 0},  // the home screen
        {true, 7, 0},   // the run starts: not steady
        {true, 0, 0},
        {true, 3, 1},   // two of the game's own
        {true, 2, 2},   // only the bot's
        {true, 5, 0},
        {false, 4, 0},  // the crash screen
        {true, 6, 0},   // the next run's first frame
        {true, 1, 0},
    };
    PlayAllocations tally;
    for (const Frame& f : frames) {
        tally.FrameStarted();
        allocationsSoFar += f.made;
        tally.FrameEnded(f.inPlay, f.bot);
    }
    PlayAllocations::InstallCounter(nullptr);
    const nlohmann::json expected = {{"steadyFrames", 5},
                                     {"allocatingFrames", 3},
                                     {"allocations", 8},
                                     {"mostInOneFrame", 5},
                                     {"botAllocations", 3}};
    EXPECT_EQ(tally.ToJson(), expected);
    EXPECT_FALSE(PlayAllocations::Counting());
    EXPECT_EQ(PlayAllocations::Count(), 0u);
}

}  // namespace
