/*
 * Serves local date and time through one replaceable clock; the system and engine-time clocks
 * share the conversion from time_t to calendar fields.
 */
#include "engine/platform/Clock.h"

#include "engine/core/Time.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Borrowed, never deleted here: a clock must outlive its installation.
const Clock* installed = nullptr;

LocalDateTime LocalTimeAt(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

std::string LocalDateTime::ToString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

LocalDateTime SystemClock::Now() const { return LocalTimeAt(std::time(nullptr)); }

EngineTimeClock::EngineTimeClock() : start_(std::time(nullptr)), startEngineTime_(Time::unscaledTimeAsDouble()) {}

LocalDateTime EngineTimeClock::Now() const {
    // Whole seconds only: 2.9 elapsed adds 2 to the start.
    const double since = std::floor(Time::unscaledTimeAsDouble() - startEngineTime_);
    return LocalTimeAt(start_ + static_cast<std::time_t>(since));
}

const Clock& Clock::Current() {
    static const SystemClock system;
    return installed ? *installed : system;
}

void Clock::Install(const Clock* clock) { installed = clock; }

}  // namespace engine
