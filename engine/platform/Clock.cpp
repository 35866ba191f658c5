/*
 * Reads local time through a replaceable clock: Current returns the installed one, or a shared
 * SystemClock when none is set.
 */
#include "engine/platform/Clock.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {
// Not owned: an installed clock must stay alive until it is replaced or null is installed.
const Clock* installed = nullptr;
}

std::string LocalDateTime::ToString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

LocalDateTime SystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

const Clock& Clock::Current() {
    static const SystemClock system;
    return installed ? *installed : system;
}

void Clock::Install(const Clock* clock) { installed = clock; }

}  // namespace engine
