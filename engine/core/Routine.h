#pragma once
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

// A resumable routine started on a component (a C++20 coroutine). It runs until its first
// wait when started, then resumes on the main thread after the frame's updates once its
// wait is over. It stops when its component's object is deactivated or destroyed.
class Routine {
public:
    enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, RealSeconds, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0.0;
        std::uint64_t suspendedFrame = 0;
        bool (*condition)(void*) = nullptr;
        void* conditionState = nullptr;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Runs the routine (its innermost awaited child first) if its wait is over.
    // Returns true once the whole routine has finished.
    bool Step(std::uint64_t frame, double time, double realTime);

    // Awaiting a routine runs it as a child; the parent continues when it ends.
    auto operator co_await() && noexcept;

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct RoutineClock {
    static std::uint64_t Frame();
    static double Time();
    static double RealTime();
};

// co_await NextFrame{}: resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::NextFrame;
        h.promise().suspendedFrame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

// co_await WaitSeconds{s}: resumes once s seconds of game (scaled) time have passed.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::Seconds;
        h.promise().resumeAt = RoutineClock::Time() + seconds;
        h.promise().suspendedFrame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

// co_await WaitSecondsRealtime{s}: like WaitSeconds but in unscaled time.
struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::RealSeconds;
        h.promise().resumeAt = RoutineClock::RealTime() + seconds;
        h.promise().suspendedFrame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

// co_await WaitUntil(predicate): resumes in the first frame the predicate holds
// (tested once per frame, from the next frame on).
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = Routine::WaitKind::Until;
        h.promise().condition = [](void* self) { return static_cast<WaitUntil*>(self)->predicate(); };
        h.promise().conditionState = this;
        h.promise().suspendedFrame = RoutineClock::Frame();
    }
    void await_resume() const noexcept {}
};

struct ChildRoutineAwaiter {
    Routine child;
    bool await_ready() noexcept {
        child.handle().resume();  // a child runs at once up to its first wait
        return child.done();
    }
    void await_suspend(Routine::Handle parent) noexcept {
        parent.promise().wait = Routine::WaitKind::Child;
        parent.promise().child = child.handle();
    }
    void await_resume() noexcept {}
};

inline auto Routine::operator co_await() && noexcept { return ChildRoutineAwaiter{std::move(*this)}; }

}  // namespace engine
