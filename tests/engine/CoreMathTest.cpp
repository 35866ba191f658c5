/*
 * Checks the numeric rules of the engine's core helpers: seeded random draws, rounding, smoothing,
 * stepping, interpolation, Euler angles and layer names. Where a rule holds for many inputs, a
 * small case struct feeds a parameterised test, and a new input is one more row in the table
 * instantiated for it. The random tests share one global generator, so each seeds it before
 * drawing and none depends on what ran earlier.
 */
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <gmock/gmock.h>

#include <limits>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace {

using engine::Random;
using engine::Vector3;
namespace Mathf = engine::Mathf;
namespace Vec3 = engine::Vec3;

// ---------------------------------------------------------------- random

std::vector<double> Draws(int count) {
    // Each round makes one integer, one float and one unit draw, so Draws(200) holds 600 numbers
    // in a fixed interleaved order. Ints and floats widen to double without loss, which lets
    // callers compare whole vectors exactly.
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::value());
    }
    return out;
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
    Random::InitState(1234);
    std::vector<double> first = Draws(200);
    Random::InitState(1234);
    EXPECT_EQ(Draws(200), first);
    // A neighbouring seed has to give another stream; one differing element among the 600 is
    // enough to pass.
    Random::InitState(1235);
    EXPECT_NE(Draws(200), first);
}

TEST(RandomTest, EngineSeedsTheGenerator) {
    Random::InitState(77);
    std::vector<double> expected = Draws(50);
    // Moves the generator off seed 77, so the match below can only come from the Engine
    // constructor seeding it again.
    Random::InitState(1);
    engine::Engine seeded(engine::Engine::Options{77, true});
    EXPECT_EQ(Draws(50), expected);
}

TEST(RandomTest, ZeroSeedStillProducesVariety) {
    // Some generators get stuck when their whole state is zero, so a zero seed needs its own
    // check. More than 60 distinct values in 64 draws tolerates at most three repeats.
    Random::InitState(0);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 64; ++i) seen.insert(Random::NextUInt());
    EXPECT_GT(seen.size(), 60u);
}

struct IntRangeCase {
    int lo;
    int hi;
};

class IntRangeTest : public testing::TestWithParam<IntRangeCase> {};

TEST_P(IntRangeTest, CoversLoUpToButExcludingHi) {
    const auto [lo, hi] = GetParam();
    // The fixed seed makes the coverage check repeatable. For the widest row, 0 to 37, 4000 draws
    // give each value about 108 hits on average.
    Random::InitState(99);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        int v = Random::Range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LT(v, hi);
        seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), hi - lo);  // every value turns up
}

// The rows include a span that straddles zero, one wholly below it, and {5, 6}, where 5 is the
// single legal answer.
INSTANTIATE_TEST_SUITE_P(Spans, IntRangeTest,
                         testing::Values(IntRangeCase{0, 2}, IntRangeCase{-3, 3}, IntRangeCase{5, 6},
                                         IntRangeCase{-10, -7}, IntRangeCase{0, 37}));

TEST(RandomTest, EmptyOrInvertedIntRangeGivesLo) {
    Random::InitState(5);
    // Empty and inverted ranges are not errors and the bounds are not swapped: Range(9, 2) gives
    // 9.
    for (auto [lo, hi] : {std::pair{4, 4}, std::pair{0, 0}, std::pair{9, 2}, std::pair{-1, -8}}) {
        EXPECT_EQ(Random::Range(lo, hi), lo) << lo << ".." << hi;
    }
}

TEST(RandomTest, WidestIntRangeStaysInside) {
    Random::InitState(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // This span is 2^32 - 1, too large for an int, so computing hi - lo in signed arithmetic
        // would overflow. Seeing both signs shows that the draws are not confined to one half.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random::InitState(11);
    // Floats near 1e6 are 0.0625 apart, so the one percent margin of 0.01 rounds away and both
    // ends of that range must be hit exactly. {3, 3} must keep returning 3.
    const std::pair<float, float> ranges[] = {{0.0f, 1.0f}, {-2.5f, 7.25f}, {1e6f, 1e6f + 1.0f}, {3.0f, 3.0f}};
    for (auto [lo, hi] : ranges) {
        // Each tracker starts at the opposite end, so it moves only when a draw really lands
        // nearer its own end.
        float least = hi, most = lo;
        for (int i = 0; i < 4000; ++i) {
            float v = Random::Range(lo, hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        // Spread over the whole range, not stuck near one end.
        EXPECT_LE(least, lo + (hi - lo) * 0.01f);
        EXPECT_GE(most, hi - (hi - lo) * 0.01f);
    }
    // The unit draw may return 1.0 itself, so code that scales it to an index has to allow for the
    // top value.
    for (int i = 0; i < 4000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

// ---------------------------------------------------------------- rounding

struct RoundCase {
    // Passed as a double to RoundHalfEven and narrowed to float for the other two. The halves in
    // the table are exact in both types, so a tie is still a tie after narrowing.
    double value;
    int expected;
};

class RoundingTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundingTest, HalvesGoToTheEvenNeighbour) {
    const auto [value, expected] = GetParam();
    EXPECT_EQ(Mathf::RoundHalfEven(value), expected);
    EXPECT_EQ(Mathf::RoundToInt(static_cast<float>(value)), expected);
    // Negative zero compares equal to zero, so the row for -0.5 accepts either sign of zero here.
    EXPECT_EQ(Mathf::Round(static_cast<float>(value)), static_cast<float>(expected));
}

TEST(Rounding, IntegerConversionsSaturateOutsideTheIntRange) {
    const float big = 2147483648.0f;  // 2^31: the top of the int range in single precision
    // The list compiles because the three functions share one signature. Casting an out-of-range
    // float to int is undefined in C++, so each must clamp first, and NaN, which fails every
    // ordered comparison, needs its own answer of 0.
    for (auto convert : {Mathf::RoundToInt, Mathf::CeilToInt, Mathf::FloorToInt}) {
        EXPECT_EQ(convert(big), std::numeric_limits<int>::max());
        EXPECT_EQ(convert(3e20f), std::numeric_limits<int>::max());
        EXPECT_EQ(convert(-3e20f), std::numeric_limits<int>::min());
        EXPECT_EQ(convert(std::numeric_limits<float>::quiet_NaN()), 0);
        // 2^31 - 128 is the largest float below 2^31. It still fits in an int and must come
        // through unclamped.
        EXPECT_EQ(convert(2147483520.0f), 2147483520);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RoundingTest,
                         testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{-0.5, 0},
                                         RoundCase{-1.5, -2}, RoundCase{2.4, 2}, RoundCase{2.6, 3},
                                         RoundCase{3.5, 4}, RoundCase{-2.5, -2}, RoundCase{-2.6, -3},
                                         RoundCase{0.0, 0}, RoundCase{-0.49, 0}, RoundCase{1001.5, 1002},
                                         RoundCase{1000000.5, 1000000}));

TEST(RoundingTest, NeighboursOfAHalfAreNotHalves) {
    // One representable step past 2.5 already rounds to 3, so a tie test with a tolerance would
    // fail here.
    EXPECT_EQ(Mathf::RoundHalfEven(std::nextafter(2.5, 3.0)), 3.0);
    EXPECT_EQ(Mathf::RoundHalfEven(std::nextafter(2.5, 2.0)), 2.0);
    EXPECT_EQ(Mathf::RoundHalfEven(std::nextafter(-0.5, -1.0)), -1.0);
}

// ---------------------------------------------------------------- smoothing and stepping

struct DampCase {
    float from;
    float to;
    float smoothTime;
    float velocity;
};

class SmoothDampTest : public testing::TestWithParam<DampCase> {};

TEST_P(SmoothDampTest, ConvergesWithoutPassingTheTarget) {
    const DampCase c = GetParam();
    // Going from 0 to 10 the side is -1: value - 10 is negative, the product is positive, and it
    // turns negative only on overshoot.
    const float side = c.from < c.to ? -1.0f : 1.0f;  // the side of the target we start on
    float value = c.from, velocity = c.velocity;
    for (int frame = 0; frame < 600; ++frame) {
        // The call updates velocity through the reference, so the same variable must go back in
        // each frame. The 600 frames make ten seconds, twenty times the longest smoothTime in the
        // table.
        value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE((value - c.to) * side, 0.0f) << "passed the target in frame " << frame;
    }
    EXPECT_NEAR(value, c.to, 1e-3f);
}

// The zero smoothTime row also guards against dividing by it: a NaN result would fail the side
// check.
INSTANTIATE_TEST_SUITE_P(Cases, SmoothDampTest,
                         testing::Values(DampCase{0.0f, 10.0f, 0.3f, 0.0f}, DampCase{10.0f, -5.0f, 0.5f, 0.0f},
                                         DampCase{0.0f, 1.0f, 0.1f, 80.0f},   // rushing at it
                                         DampCase{0.0f, 10.0f, 0.3f, -20.0f},  // moving away at first
                                         DampCase{0.0f, 1.0f, 0.0f, 0.0f}));   // no smoothing time

TEST(SmoothDampTest, ZeroDeltaTimeLeavesTheValue) {
    float velocity = 3.0f;
    // With no time passed, velocity must survive too; deriving it from distance over time would
    // divide by zero.
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(2.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(velocity, 3.0f);
}

TEST(SmoothDampTest, MaxSpeedLimitsTheApproach) {
    float value = 0.0f, velocity = 0.0f;
    for (int frame = 0; frame < 60; ++frame) value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 5.0f, 1.0f / 60.0f);
    EXPECT_LE(value, 5.0f + 1e-3f);  // one second at no more than 5 per second
    // The lower bound leaves up to one unit for speeding up from rest.
    EXPECT_GT(value, 4.0f);
}

TEST(SmoothDampTest, VectorConvergesWithoutPassingTheTarget) {
    struct Case {
        Vector3 target;
        Vector3 velocity;
        float smoothTime;
    };
    const Case cases[] = {
        {Vector3(4, -2, 8), Vector3(0.0f), 0.25f},
        {Vector3(4, -2, 8), Vector3(0, 30, 0), 0.25f},  // pushed sideways: curves in
        {Vector3(1, 0, 0), Vector3(80, 0, 0), 0.1f},     // rushing at it
    };
    for (const Case& c : cases) {
        Vector3 value(0.0f), velocity = c.velocity;
        for (int frame = 0; frame < 600; ++frame) {
            // Both gaps to the target are needed: their dot product turns negative once the step
            // crosses the plane. For target x = 1, going from 0.9 to 1.1 gives 0.1 * -0.1 = -0.01,
            // well below the rounding slack.
            Vector3 before = value;
            value = Vec3::SmoothDamp(value, c.target, velocity, c.smoothTime, Mathf::Infinity, 1.0f / 60.0f);
            // Never beyond the plane through the target that faces the approach.
            ASSERT_GE(glm::dot(c.target - before, c.target - value), -1e-5f) << "passed the target in frame " << frame;
            // Only a start from rest promises a shrinking distance; a sideways push may first
            // carry the value further away.
            if (c.velocity == Vector3(0.0f)) {
                ASSERT_LE(Vec3::Distance(value, c.target), Vec3::Distance(before, c.target) + 1e-6f);
            }
        }
        EXPECT_NEAR(Vec3::Distance(value, c.target), 0.0f, 1e-3f);
    }
}

struct TowardsCase {
    float current;
    float target;
    float maxDelta;
    float expected;
};

class MoveTowardsTest : public testing::TestWithParam<TowardsCase> {};

TEST_P(MoveTowardsTest, StepsAtMostMaxDeltaAndStopsOnTheTarget) {
    const auto [current, target, maxDelta, expected] = GetParam();
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(current, target, maxDelta), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MoveTowardsTest,
                         testing::Values(TowardsCase{0, 10, 3, 3}, TowardsCase{9, 10, 3, 10}, TowardsCase{10, 10, 3, 10},
                                         TowardsCase{0, -10, 4, -4}, TowardsCase{-9.5f, -10, 1, -10},
                                         TowardsCase{5, 5, 0, 5}, TowardsCase{2, 7, 5, 7}));

TEST(MoveTowardsTest, RepeatedStepsLandExactlyOnTheTarget) {
    float value = 0.0f;
    // The steps go 0.3, 0.6, 0.9, then 1.0, because the 0.1 left is less than maxDelta. Later
    // steps must stay there, hence the exact comparison.
    for (int i = 0; i < 20; ++i) {
        value = Mathf::MoveTowards(value, 1.0f, 0.3f);
        ASSERT_LE(value, 1.0f);
    }
    EXPECT_EQ(value, 1.0f);

    Vector3 v(0.0f);
    const Vector3 target(3, 4, 0);
    // The target is 5 away, so a step of length 1 is (3, 4, 0) / 5.
    EXPECT_NEAR(Vec3::Distance(Vec3::MoveTowards(v, target, 1.0f), Vector3(0.6f, 0.8f, 0.0f)), 0.0f, 1e-6f);
    // Seven steps cover 4.9 and the eighth lands. The last two start on the target, where
    // normalising a zero-length direction would fail.
    for (int i = 0; i < 10; ++i) {
        v = Vec3::MoveTowards(v, target, 0.7f);
        ASSERT_LE(Vec3::Distance(Vector3(0.0f), v), 5.0f + 1e-5f);
    }
    EXPECT_EQ(v, target);
}

struct LerpCase {
    float a;
    float b;
    float t;
    float clamped;
    float unclamped;
};

class LerpTest : public testing::TestWithParam<LerpCase> {};

TEST_P(LerpTest, ClampsT) {
    const auto [a, b, t, clamped, unclamped] = GetParam();
    // For a = 10, b = 0, t = 1.5 the unclamped result is 10 - 15 = -5, while clamping t to 1 gives
    // 0.
    EXPECT_FLOAT_EQ(Mathf::Lerp(a, b, t), clamped);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(a, b, t), unclamped);
    Vector3 v = Vec3::Lerp(Vector3(a), Vector3(b), t);
    EXPECT_FLOAT_EQ(v.x, clamped);
    EXPECT_FLOAT_EQ(v.z, clamped);
}

INSTANTIATE_TEST_SUITE_P(Table, LerpTest,
                         testing::Values(LerpCase{0, 10, -1, 0, -10}, LerpCase{0, 10, 2, 10, 20},
                                         LerpCase{0, 10, 0.25f, 2.5f, 2.5f}, LerpCase{10, 0, 1.5f, 0, -5},
                                         LerpCase{-4, 4, 0.5f, 0, 0}, LerpCase{3, 3, 7, 3, 3}));

TEST(InverseLerpTest, ClampsAndSurvivesAnEmptyRange) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 25), 1.0f);
    // A descending range works too: (25 - 20) / (10 - 20) = -0.5, clamped to 0. The equal bounds
    // below would otherwise be 0 / 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 25), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
}

// ---------------------------------------------------------------- rotations

struct EulerCase {
    Vector3 degrees;
    Vector3 local;
    Vector3 world;
};

class EulerTest : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, AppliesRollThenPitchThenYawAndReadsBack) {
    const EulerCase& c = GetParam();
    const engine::Quaternion q = engine::Euler(c.degrees);
    // The order matters for (0, 90, 90) on the x axis: roll takes it to +y and yaw leaves it
    // there, whereas yaw first would end at -z.
    const Vector3 turned = q * c.local;
    EXPECT_NEAR(turned.x, c.world.x, 1e-5f);
    EXPECT_NEAR(turned.y, c.world.y, 1e-5f);
    EXPECT_NEAR(turned.z, c.world.z, 1e-5f);
    // Angles are compared as plain numbers, so a pitch of 350 must read back as 350, not -10.
    const Vector3 back = engine::EulerAngles(q);
    EXPECT_NEAR(back.x, c.degrees.x, 1e-3f);
    EXPECT_NEAR(back.y, c.degrees.y, 1e-3f);
    EXPECT_NEAR(back.z, c.degrees.z, 1e-3f);
}

// Rows with a zero local vector check only the angles read back. At pitch 270, yaw and roll turn
// about the same line, so the last row fixes the choice: roll reads 0 and yaw carries the turn.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerTest,
    testing::Values(EulerCase{Vector3(0, 90, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)},     // yaw turns forward right
                    EulerCase{Vector3(90, 0, 0), Vector3(0, 0, 1), Vector3(0, -1, 0)},    // pitch looks down
                    EulerCase{Vector3(0, 90, 90), Vector3(1, 0, 0), Vector3(0, 1, 0)},    // roll before yaw
                    EulerCase{Vector3(30, 200, 10), Vector3(0), Vector3(0)},
                    EulerCase{Vector3(350, 10, 5), Vector3(0), Vector3(0)},
                    EulerCase{Vector3(89.5f, 52, 4.5f), Vector3(0), Vector3(0)},    // close to vertical
                    EulerCase{Vector3(270, 30, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)}));  // straight up

TEST(LayersTest, NamesMasksAndUserLayers) {
    EXPECT_EQ(engine::Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(engine::Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(engine::Layers::NameToLayer(""), -1);  // unnamed slots are not a name
    EXPECT_EQ(engine::Layers::NameToLayer("Nope"), -1);

    EXPECT_TRUE(engine::Layers::Define(20, "TestLayer"));
    EXPECT_TRUE(engine::Layers::Define(20, "TestLayer"));  // the same again is fine
    // A filled slot cannot be renamed, slot 3 is refused, and 32 lies beyond the bits of a 32-bit
    // mask.
    EXPECT_FALSE(engine::Layers::Define(20, "Other"));
    EXPECT_FALSE(engine::Layers::Define(3, "Reserved"));
    EXPECT_FALSE(engine::Layers::Define(32, "TooFar"));
    EXPECT_EQ(engine::Layers::LayerToName(20), "TestLayer");
    EXPECT_EQ(engine::Layers::LayerToName(-1), "");
    // Unknown names add no bit; using their index of -1 as a shift count would be undefined.
    EXPECT_EQ(engine::Layers::GetMask({"TestLayer", "UI", "Nope"}), (1u << 20) | (1u << 5));
}

}  // namespace
