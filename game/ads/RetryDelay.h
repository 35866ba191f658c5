#pragma once
// How long to wait before loading a failed ad again: doubling from `first` up to `cap`, so an
// ad that keeps failing (no network, a bad identifier) asks a few times a minute, not every frame.
#include <algorithm>

class RetryDelay {
public:
    RetryDelay(float first, float cap) : first_(first), cap_(cap) {}
    // The wait after one more failure.
    float Next() {
        const float wait = std::min(cap_, first_ * static_cast<float>(1u << std::min(failures_, 20u)));
        ++failures_;
        return wait;
    }
    void Reset() { failures_ = 0; }
    unsigned failures() const { return failures_; }

private:
    float first_, cap_;
    unsigned failures_ = 0;
};
