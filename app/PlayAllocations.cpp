/*
 * Measures a frame as the difference between two readings of the installed counter, so
 * FrameStarted must come before the FrameEnded that closes the frame. The bot's share is taken
 * off, and the rest enters the totals that ToJson reports.
 */
#include "app/PlayAllocations.h"

#include <algorithm>

namespace {
PlayAllocations::Counter installed = nullptr;
}  // namespace

void PlayAllocations::InstallCounter(Counter counter) { installed = counter; }
bool PlayAllocations::Counting() { return installed != nullptr; }
std::uint64_t PlayAllocations::Count() { return installed ? installed() : 0; }

void PlayAllocations::FrameStarted() { frameStart_ = Count(); }

void PlayAllocations::FrameEnded(bool inPlay, std::uint64_t botAllocations) {
    const std::uint64_t all = Count() - frameStart_;
    // The cap keeps the unsigned subtraction from wrapping: 5 in all with 7 reported for the bot
    // gives 0.
    const std::uint64_t made = all - std::min(botAllocations, all);
    if (inPlay && inPlayBefore_) {
        ++steadyFrames_;
        botAllocations_ += botAllocations;
        if (made > 0) ++allocatingFrames_;
        allocations_ += made;
        mostInOneFrame_ = std::max(mostInOneFrame_, made);
    }
    inPlayBefore_ = inPlay;
}

nlohmann::json PlayAllocations::ToJson() const {
    return {{"steadyFrames", steadyFrames_},
            {"allocatingFrames", allocatingFrames_},
            {"allocations", allocations_},
            {"mostInOneFrame", mostInOneFrame_},
            {"botAllocations", botAllocations_}};
}
