#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // No exception may cross a frame boundary: the routine just ends.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Write("Routine ended by an exception: ", e.what());
    } catch (...) {
        Log::Line("Routine ended by an unknown exception");
    }
}

bool Routine::Step(std::uint64_t frame, double time, double realTime) {
    if (done()) return true;
    // Find the innermost awaited child: that is the one waiting on something.
    Handle h = handle_;
    Handle parent;
    while (h.promise().wait == WaitKind::Child && h.promise().child) {
        parent = h;
        h = h.promise().child;
    }
    auto& p = h.promise();
    bool ready = false;
    switch (p.wait) {
        case WaitKind::None: ready = true; break;
        case WaitKind::NextFrame: ready = frame > p.suspendedFrame; break;
        case WaitKind::Seconds: ready = frame > p.suspendedFrame && time >= p.resumeAt; break;
        case WaitKind::RealSeconds: ready = frame > p.suspendedFrame && realTime >= p.resumeAt; break;
        case WaitKind::Until: ready = frame > p.suspendedFrame && p.condition(p.conditionState); break;
        case WaitKind::Child: ready = true; break;  // child already finished
    }
    if (!ready) return false;
    p.wait = WaitKind::None;
    h.resume();
    // A finished child hands control back to its parent at once, up the chain.
    while (h.done() && parent) {
        parent.promise().child = {};
        parent.promise().wait = WaitKind::None;
        h = parent;
        parent = {};
        Handle walk = handle_;
        while (walk != h) {
            parent = walk;
            walk = walk.promise().child;
        }
        h.resume();
    }
    return handle_.done();
}

std::uint64_t RoutineClock::Frame() { return static_cast<std::uint64_t>(Time::frameCount()); }
double RoutineClock::Time() { return Time::timeAsDouble(); }
double RoutineClock::RealTime() { return Time::unscaledTimeAsDouble(); }

}  // namespace engine
