#pragma once
#include <compare>
#include <ctime>
#include <string>

namespace engine {

// A local calendar date and time, as the player's device shows it.
struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    auto operator<=>(const LocalDateTime&) const = default;
    std::string ToString() const;  // "YYYY-MM-DD hh:mm:ss"
};

// The device's local clock. Tests install a clock they set by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;

    // The clock the game reads; the system clock unless another one is installed.
    static const Clock& Current();
    static void Install(const Clock* clock);  // null restores the system clock
};

class SystemClock final : public Clock {
public:
    LocalDateTime Now() const override;
};

// Starts at the system's local time and then follows the running engine's unscaled time: a
// headless run, whose time is simulated, sees the clock move as its frames do.
class EngineTimeClock final : public Clock {
public:
    EngineTimeClock();
    LocalDateTime Now() const override;

private:
    std::time_t start_;
    double startEngineTime_;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(LocalDateTime now) : now_(now) {}
    LocalDateTime Now() const override { return now_; }
    void Set(LocalDateTime now) { now_ = now; }

private:
    LocalDateTime now_;
};

}  // namespace engine
