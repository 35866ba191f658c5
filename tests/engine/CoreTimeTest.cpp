/*
 * Feeds the engine frames of chosen lengths and checks how game time, unscaled time and fixed
 * steps follow from them. The Clocked component copies the delta that Time reports inside each
 * hook, because FixedUpdate and Update see different values within one Tick. Game time is clamped
 * and scaled, and it drives fixed steps, WaitSeconds and Invoke. Unscaled time takes the full
 * frame length and drives WaitSecondsRealtime.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/engine/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::Behaviour;
using engine::Routine;
using engine::Time;

// Counts steps and remembers what Time said inside each hook.
class Clocked : public Behaviour<Clocked> {
public:
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDelta = Time::deltaTime();
        sawFixedStepFlag = engine::Time::State().inFixedTimeStep;
    }
    void Update() override {
        ++updates;
        updateDelta = Time::deltaTime();
    }
    void Tock() { ++tocks; }

    // Writes through done when it resumes, so the flag must outlive the wait.
    Routine Sleep(float seconds, bool* done) {
        co_await engine::WaitSeconds{seconds};
        *done = true;
    }
    Routine SleepRealtime(float seconds, bool* done) {
        co_await engine::WaitSecondsRealtime{seconds};
        *done = true;
    }

    ZV_METHODS(Clocked, engine::Component, ZV_METHOD(Tock))

    int fixedSteps = 0;
    int updates = 0;
    int tocks = 0;
    // -1 is a delta no frame here produces, so a hook that never ran stands out.
    float fixedDelta = -1.0f;
    float updateDelta = -1.0f;
    bool sawFixedStepFlag = false;
};

class TimeTest : public zvtest::EngineTest {
protected:
    // The zero-length frame runs before the component exists, so it does not show up in updates.
    void SetUp() override {
        engine.Tick(0.0f);
        clocked = Make("Clock")->AddComponent<Clocked>();
    }
    Clocked* clocked = nullptr;
};

struct FixedCase {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    float frameSeconds;
    int frames;
    int expectedFixedSteps;
};

class FixedStepTest : public TimeTest, public testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, RunsOneFixedUpdatePerAccumulatedStep) {
    const FixedCase& c = GetParam();
    Frames(c.frames, c.frameSeconds);
    EXPECT_EQ(clocked->fixedSteps, c.expectedFixedSteps);
    EXPECT_EQ(clocked->updates, c.frames);
    EXPECT_NEAR(engine.time().fixedTime, c.expectedFixedSteps * 0.02, 1e-6);
}

// Time that does not fill a step is kept: 0.05 gives two steps of 0.02 and leaves 0.01, the next
// 0.05 makes 0.06 and gives three, five in all. In the last case the clamp allows 16 steps where a
// full second would give 50.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepTest,
    testing::Values(FixedCase{"OneSlowFrame", 0.1f, 1, 5}, FixedCase{"SixtyHertzTenthOfASecond", 1.0f / 60.0f, 6, 5},
                    FixedCase{"SixtyHertzOneSecond", 1.0f / 60.0f, 60, 50},
                    FixedCase{"FramesOfExactlyOneStep", 0.02f, 10, 10}, FixedCase{"ShortFrames", 0.01f, 3, 1},
                    FixedCase{"RemainderCarriesOver", 0.05f, 2, 5},
                    FixedCase{"ClampedToMaximumDelta", 1.0f, 1, 16}),
    [](const testing::TestParamInfo<FixedCase>& info) { return std::string(info.param.name); });

TEST_F(TimeTest, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
    engine.Tick(0.05f);
    EXPECT_FLOAT_EQ(clocked->fixedDelta, 0.02f);
    EXPECT_TRUE(clocked->sawFixedStepFlag);
    EXPECT_FLOAT_EQ(clocked->updateDelta, 0.05f);
    // The flag is raised only around the fixed steps and is down again once the frame is over.
    EXPECT_FALSE(engine.time().inFixedTimeStep);

    // Changing the step keeps the remainder: the 0.01 left over plus 0.05 makes 0.06, which is six
    // steps of 0.01.
    Time::SetFixedDeltaTime(0.01f);
    engine.Tick(0.05f);
    EXPECT_FLOAT_EQ(clocked->fixedDelta, 0.01f);
    EXPECT_EQ(clocked->fixedSteps, 2 + 6);  // 0.01 left over from the first frame
}

TEST_F(TimeTest, LongFrameIsClampedInGameTimeOnly) {
    const double before = engine.time().time;
    engine.Tick(2.0f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, engine.time().maximumDeltaTime);
    EXPECT_FLOAT_EQ(clocked->updateDelta, Time::maximumDeltaTime());
    EXPECT_NEAR(engine.time().time - before, Time::maximumDeltaTime(), 1e-6);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 2.0f);
    EXPECT_NEAR(engine.time().unscaledTime, 2.0, 1e-9);
}

TEST_F(TimeTest, ZeroTimeScaleFreezesGameTimeOnly) {
    bool slept = false, sleptRealtime = false;
    clocked->StartRoutine(clocked->Sleep(0.25f, &slept));
    clocked->StartRoutine(clocked->SleepRealtime(0.25f, &sleptRealtime));
    clocked->Invoke("Tock", 0.25f);
    // Game time is now 0.1, so the sleep and the call, both due at 0.25, are still pending when
    // the clock is stopped.
    engine.Tick(0.1f);
    const double frozenAt = engine.time().time;
    const int fixedBefore = clocked->fixedSteps;

    Time::SetTimeScale(0.0f);
    Frames(10, 0.1f);
    EXPECT_EQ(clocked->fixedSteps, fixedBefore);
    EXPECT_EQ(clocked->updates, 11);  // Update still runs
    EXPECT_FLOAT_EQ(clocked->updateDelta, 0.0f);
    // An exact comparison is right here, as frozen frames add nothing at all to game time.
    EXPECT_EQ(engine.time().time, frozenAt);
    EXPECT_NEAR(engine.time().unscaledTime, 1.1, 1e-5);
    EXPECT_FALSE(slept);
    EXPECT_TRUE(sleptRealtime);
    EXPECT_EQ(clocked->tocks, 0);

    Time::SetTimeScale(1.0f);
    // Adds 0.2 of game time, reaching 0.3, which releases the sleep and the call and gives ten
    // more fixed steps.
    Frames(2, 0.1f);
    EXPECT_TRUE(slept);
    EXPECT_EQ(clocked->tocks, 1);
    EXPECT_EQ(clocked->fixedSteps, fixedBefore + 10);
}

TEST_F(TimeTest, TimeScaleSlowsGameTimeAndFixedSteps) {
    Time::SetTimeScale(0.5f);
    Frames(2, 0.1f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f);
    EXPECT_NEAR(engine.time().time, 0.1, 1e-6);
    EXPECT_NEAR(engine.time().unscaledTime, 0.2, 1e-6);
    // Two frames of 0.1 at half speed make 0.1 of game time, or five steps of 0.02.
    EXPECT_EQ(clocked->fixedSteps, 5);

    Time::SetTimeScale(-3.0f);  // no running backwards
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeTest, FrameCountAndTimeFollowTicks) {
    // Read after SetUp, whose frame raised the count but added no time; that is why time below is
    // exactly 4 times 0.25.
    const auto frame = Time::frameCount();
    Frames(4, 0.25f);
    EXPECT_EQ(Time::frameCount(), frame + 4);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 1.0);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
}

}  // namespace
