#pragma once
#include <string>

// Under callgrind, closes a part of the instruction count at the points the frame benchmark
// reads: after the first frame ("first frame"), and whenever the scene changes ("scene NAME",
// the frames of the scene that ended, with the building of the next one). Off callgrind, or
// where its header is missing, nothing happens.
class InstructionMarks {
public:
    // After each frame; `scene` is the one active now.
    void FrameEnded(const std::string& scene);

private:
    bool first_ = true;
    std::string scene_;
};
