/*
 * Drives a ReactionDelay with small fixed time steps and counts what ran. The commands are lambdas
 * that change a counter, so its value tells which of them ran and how often.
 */
#include "game/bot/ReactionDelay.h"

#include <gtest/gtest.h>

// A decided command waits a reaction time from the range, one command at a time.
TEST(ReactionDelay, ACommandRunsOnlyAfterItsDelayAndOneWaitsAtATime) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0.3f, 0.5f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.3f} /* given the wrong way round */};
    constexpr float kStep = 0.01f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + "," + std::to_string(c.max));
        ReactionDelay delay(c.min, c.max);
        const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        // Swapped bounds must act like ordered ones: 0.5 and 0.3 give low 0.3, high 0.5 and a lead
        // of 0.4.
        EXPECT_FLOAT_EQ(delay.lead(), 0.5f * (low + high));
        for (int take = 0; take < 20; ++take) {
            int ran = 0;
            ASSERT_TRUE(delay.Decide([&] { ++ran; }));
            EXPECT_EQ(delay.waiting(), true);
            // Had the refused command run, the count would be 100 or more instead of 1.
            EXPECT_FALSE(delay.Decide([&] { ran += 100; })) << "a second command while one waits";
            float waited = 0.0f;
            while (ran == 0 && waited < 2.0f) {
                delay.Update(kStep);
                waited += kStep;
            }
            EXPECT_EQ(ran, 1);
            EXPECT_GE(waited, low - 1e-4f);
            // Time moves in whole steps, so a command may run up to one step after its delay is
            // over.
            EXPECT_LE(waited, high + kStep + 1e-4f);
            EXPECT_FALSE(delay.waiting());
        }
    }
}

TEST(ReactionDelay, AClearedCommandNeverRuns) {
    ReactionDelay delay(0.1f, 0.2f);
    int ran = 0;
    ASSERT_TRUE(delay.Decide([&] { ++ran; }));
    delay.Clear();
    for (int i = 0; i < 50; ++i) delay.Update(0.01f);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(delay.Decide([&] { ++ran; }));
}
