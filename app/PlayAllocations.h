#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>

// Heap allocations of the frames in play, for the frame benchmark's counting build of the
// executable: that build installs the counter, the player's build has none and counts nothing.
// A frame is steady when the run was in play on the frame before too: the frame a run starts or
// ends on builds and clears what play needs.
class PlayAllocations {
public:
    using Counter = std::uint64_t (*)();
    static void InstallCounter(Counter counter);
    static bool Counting();
    static std::uint64_t Count();  // allocations so far, 0 without a counter

    void FrameStarted();
    // `botAllocations`: the bot's own, made in the frame and left out of its count.
    void FrameEnded(bool inPlay, std::uint64_t botAllocations);

    // {"steadyFrames", "allocatingFrames", "allocations", "mostInOneFrame", "botAllocations"}
    nlohmann::json ToJson() const;

private:
    std::uint64_t frameStart_ = 0;
    bool inPlayBefore_ = false;
    std::uint64_t steadyFrames_ = 0, allocatingFrames_ = 0, allocations_ = 0, mostInOneFrame_ = 0, botAllocations_ = 0;
};
