#include "engine/platform/Clock.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

std::time_t SecondsOf(const engine::LocalDateTime& t) {
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

using EngineTimeClockTest = zvtest::EngineTest;

}  // namespace

// Simulated time runs far faster than the wall's; the clock keeps to the frames, whole seconds.
TEST_F(EngineTimeClockTest, MovesWithTheEnginesFramesInWholeSeconds) {
    const engine::EngineTimeClock clock;
    const std::time_t start = SecondsOf(clock.Now());
    Frames(90, 1.0f / 60.0f);  // 1.5 s
    EXPECT_EQ(SecondsOf(clock.Now()) - start, 1);
    Frames(60 * 90, 1.0f / 60.0f);  // a minute and a half more
    EXPECT_EQ(SecondsOf(clock.Now()) - start, 91);
}
