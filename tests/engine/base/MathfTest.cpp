/*
 * Checks scalar helpers for rounding, comparison, interpolation, angles, smoothing and powers of
 * two, with many inputs placed on ties, limits and wrap points. SmoothDamp stands apart because
 * the caller keeps a velocity variable and passes it in again on the next frame. Two of its tests
 * therefore run whole frame loops instead of single calls.
 */
#include "engine/base/Mathf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace engine {
namespace {

TEST(MathfTest, RoundsHalfToEven) {
    struct Case {
        float in;
        float expected;
    };
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. 0.49999997f is the float just
    // below one half: adding 0.5 and flooring would give 1, because the float sum itself rounds up
    // to 1.0.
    for (Case c : {Case{0.5f, 0.0f},
                   {1.5f, 2.0f},
                   {2.5f, 2.0f},
                   {-0.5f, -0.0f},
                   {-1.5f, -2.0f},
                   {-2.5f, -2.0f},
                   {0.49999997f, 0.0f},
                   {2.51f, 3.0f},
                   {-2.6f, -3.0f}}) {
        EXPECT_EQ(Mathf::Round(c.in), c.expected) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int32_t>(c.expected)) << c.in;
    }
}

TEST(MathfTest, FloorAndCeilToIntRoundTowardTheirSide) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.999f), 1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.001f), 2);
}

TEST(MathfTest, OutOfRangeConversionsSaturateAndNaNGivesZero) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(Mathf::RoundToInt(1e10f), kMax);
    EXPECT_EQ(Mathf::FloorToInt(-1e10f), kMin);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), kMax);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::NegativeInfinity), kMin);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, ApproximatelyIsRelativeForLargeValuesAndTinyAtZero) {
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    // At zero only denormal-scale differences count as equal.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    // Near 1 a gap of about 5e-7 passes and 1e-5 fails, yet near a million a gap of 0.5 passes and
    // 2 fails. One fixed tolerance cannot satisfy both pairs.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(-1e6f, -1e6f - 0.5f));
    EXPECT_FLOAT_EQ(Mathf::Epsilon, 1.401298e-45f);
}

TEST(MathfTest, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero also gives 1, so the result must come from comparing the value with zero, not
    // from reading the sign bit.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(MathfTest, MinMaxOfListsAndEmptyLists) {
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
    EXPECT_EQ(Mathf::Max(std::span<const float>{}), 0.0f);
    EXPECT_EQ(Mathf::Min(std::span<const int32_t>{}), 0);
}

TEST(MathfTest, InterpolationClampsWhereTheEngineDoes) {
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);  // no division by zero
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
}

TEST(MathfTest, AnglesWrapTheShortWayRound) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360. The result is not folded
    // back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // A step of 30 exceeds the 20 degrees left, so the target comes back as given, 10 rather than
    // 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725.0f, 360.0f), 5.0f);
    // The value climbs from 0 to 2 and falls back, with a period of 4: 3 is one unit past the
    // peak, and 5 is one unit into the next climb.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    for (float target : {10.0f, -4.0f}) {
        float current = 0.0f;
        float velocity = 0.0f;
        // Velocity has to survive from frame to frame, so it is reset per target and not inside
        // this loop. 300 frames at 1/60 s make five seconds, long against the 0.3 smoothing time,
        // which leaves room to settle within 1e-3.
        for (int frame = 0; frame < 300; ++frame) {
            current = Mathf::SmoothDamp(current, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
            if (target > 0)
                ASSERT_LE(current, target) << "frame " << frame;
            else
                ASSERT_GE(current, target) << "frame " << frame;
        }
        EXPECT_NEAR(current, target, 1e-3f);
    }
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
    float current = 0.0f;
    float velocity = 0.0f;
    float previous = current;
    for (int frame = 0; frame < 60; ++frame) {
        current = Mathf::SmoothDamp(current, 1000.0f, velocity, 0.1f, 5.0f, 0.02f);
        // A top speed of 5 over a 0.02 step allows 0.1 per frame, and 1e-4 absorbs float rounding.
        // At that pace 60 frames cover about 6 units, so the distant target keeps the cap in force
        // throughout.
        EXPECT_LE(current - previous, 5.0f * 0.02f + 1e-4f);
        previous = current;
    }
}

TEST(MathfTest, SmoothDampOnAPausedFrameKeepsAFiniteVelocity) {
    float velocity = 0.0f;
    // With a zero time step, a velocity computed as distance over time would be 0/0, and the NaN
    // would carry into later frames through the caller's variable.
    float out = Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f);
    EXPECT_EQ(out, 5.0f);
    EXPECT_EQ(velocity, 0.0f);
    // Moving on after the pause still works.
    out = Mathf::SmoothDamp(out, 6.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_GT(out, 5.0f);
}

TEST(MathfTest, PowersOfTwo) {
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1 << 30));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    // The int32 minimum has a single bit set, so a bit test alone would accept it; its negative
    // sign must rule it out.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(std::numeric_limits<int32_t>::min()));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
    EXPECT_EQ(Mathf::NextPowerOfTwo(0), 0);
    EXPECT_EQ(Mathf::NextPowerOfTwo(1), 1);
    EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
    EXPECT_EQ(Mathf::NextPowerOfTwo(64), 64);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(6), 8);  // a tie goes up
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
    // 2^31 is nearer but does not fit in int32, so the answer is the largest power that does.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(std::numeric_limits<int32_t>::max()), 1 << 30);
}

}  // namespace
}  // namespace engine
