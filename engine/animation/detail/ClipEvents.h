#pragma once
#include "engine/animation/AnimationClip.h"

#include <cmath>
#include <vector>

namespace engine {

// Which events one step of playback passes. Times are playing times in seconds, as players
// keep them: they grow past the clip length while looping, so every pass of a loop has its
// own stretch of time and an event fires once per pass, however the frames fall.
struct PlaybackStep {
    float from = 0.0f;
    float to = 0.0f;
    // A step that starts playback also passes events exactly at `from`; every other step
    // leaves them to the step that ended there.
    bool includeFrom = false;
};

namespace detail {
// Passes further back than this in one step are skipped (a long hitch on a very short loop).
inline constexpr long kMaxPassesPerStep = 16;

inline bool Passes(const PlaybackStep& step, bool forward, float t) {
    if (t == step.from) return step.includeFrom;
    return forward ? (t > step.from && t <= step.to) : (t < step.from && t >= step.to);
}
}  // namespace detail

// Calls visit(const AnimationEvent&) for each of `events` (sorted by time, within [0, length])
// that `step` passes under `mode`, in the order playback meets them. Once and ClampForever
// meet each event once; Loop meets them on every pass; PingPong on every pass both ways,
// the turning points once. `visit` returns false to stop (the player changed under it).
template <class Visit>
void VisitPassedEvents(const std::vector<AnimationEvent>& events, float length, WrapMode mode,
                       const PlaybackStep& step, Visit&& visit) {
    if (events.empty()) return;
    const bool forward = step.to >= step.from;
    const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0.0f;
    if (!repeats) {
        const std::size_t n = events.size();
        for (std::size_t i = 0; i < n; ++i) {
            const AnimationEvent& e = events[forward ? i : n - 1 - i];
            if (e.time < 0.0f || e.time > length) continue;
            if (detail::Passes(step, forward, e.time) && !visit(e)) return;
        }
        return;
    }
    long first = static_cast<long>(std::floor((forward ? step.from : step.to) / length));
    const long last = static_cast<long>(std::floor((forward ? step.to : step.from) / length));
    if (last - first > detail::kMaxPassesPerStep) first = last - detail::kMaxPassesPerStep;
    for (long i = 0; i <= last - first; ++i) {
        const long pass = forward ? first + i : last - i;
        const float start = static_cast<float>(pass) * length;
        // PingPong runs odd passes backwards through the clip.
        const bool backwards = mode == WrapMode::PingPong && (pass % 2 != 0);
        const bool ascending = backwards != forward;
        const std::size_t n = events.size();
        for (std::size_t j = 0; j < n; ++j) {
            const AnimationEvent& e = events[ascending ? j : n - 1 - j];
            if (e.time < 0.0f || e.time > length) continue;
            if (mode == WrapMode::PingPong) {
                // A turning point belongs to the pass that reaches it.
                if (backwards && e.time >= length) continue;
                if (!backwards && pass != 0 && e.time <= 0.0f) continue;
            }
            const float at = backwards ? start + length - e.time : start + e.time;
            if (detail::Passes(step, forward, at) && !visit(e)) return;
        }
    }
}

}  // namespace engine
