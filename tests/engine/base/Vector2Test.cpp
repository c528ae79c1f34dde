/*
 * Checks the float 2D vector: tolerant equality, normalizing, angles, movement helpers and
 * conversion to and from Vector3. Vector results are compared with operator==, so they inherit the
 * tolerance that the first test pins down, while scalar results mostly use gtest's float
 * comparison.
 */
#include "engine/base/Vector2.h"

#include <gtest/gtest.h>

#include "engine/base/Vector3.h"

namespace engine {
namespace {

// The threshold lies between the two offsets: 5e-6 still counts as equal and 2e-5 does not.
TEST(Vector2Test, EqualityIsApproximateAtTheEnginesThreshold) {
    EXPECT_TRUE(Vector2(1.0f, 2.0f) == Vector2(1.0f + 5e-6f, 2.0f));
    EXPECT_FALSE(Vector2(1.0f, 2.0f) == Vector2(1.0f + 2e-5f, 2.0f));
    EXPECT_TRUE(Vector2(1.0f, 2.0f) != Vector2(1.0f, 2.1f));
}

TEST(Vector2Test, NormalizeTurnsTinyVectorsIntoZero) {
    EXPECT_EQ(Vector2(3.0f, 4.0f).normalized(), Vector2(0.6f, 0.8f));
    // Dividing by the length would give (1, 0), so a vector this short has to be caught before the
    // division.
    EXPECT_EQ(Vector2(3e-6f, 0.0f).normalized(), Vector2::zero);
    Vector2 v(0.0f, -5.0f);
    v.Normalize();
    EXPECT_EQ(v, Vector2::down);
    EXPECT_FLOAT_EQ(Vector2(3.0f, 4.0f).magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector2(3.0f, 4.0f).sqrMagnitude(), 25.0f);
}

TEST(Vector2Test, AnglesAreInDegreesAndSignedCounterClockwise) {
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right, Vector2::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
    // Turning from up to right is clockwise, hence the minus sign that Angle would drop.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right, Vector2::left), 180.0f);
    // A zero vector has no direction; the result is 0 rather than NaN.
    EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f);
}

TEST(Vector2Test, MotionHelpers) {
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(10.0f, 0.0f), 3.0f), Vector2(3.0f, 0.0f));
    // The remaining distance of 1 is less than the step of 3, so the move ends on the target.
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(1.0f, 0.0f), 3.0f), Vector2(1.0f, 0.0f));
    // (6, 8) has length 10 and is halved to reach 5; the next vector has length 1 and stays as it
    // is.
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(6.0f, 8.0f), 5.0f), Vector2(3.0f, 4.0f));
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(0.6f, 0.8f), 5.0f), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2::Lerp(Vector2::zero, Vector2::one, 2.0f), Vector2::one);
    EXPECT_EQ(Vector2::LerpUnclamped(Vector2::zero, Vector2::one, 2.0f), Vector2(2.0f, 2.0f));
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
    EXPECT_EQ(Vector2::Reflect(Vector2(1.0f, -1.0f), Vector2::up), Vector2(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1.0f, 1.0f), Vector2(4.0f, 5.0f)), 5.0f);
    EXPECT_EQ(Vector2::Min(Vector2(1.0f, 5.0f), Vector2(3.0f, 2.0f)), Vector2(1.0f, 2.0f));
    EXPECT_EQ(Vector2::Scale(Vector2(2.0f, 3.0f), Vector2(4.0f, 5.0f)), Vector2(8.0f, 15.0f));
}

TEST(Vector2Test, SmoothDampReachesTheTargetWithoutOvershoot) {
    Vector2 current;
    Vector2 velocity;
    const Vector2 target(4.0f, -3.0f);
    for (int i = 0; i < 200; ++i) {
        // velocity carries over from step to step, so it must live outside the loop. 200 steps of
        // 0.02 make 4 seconds, twenty smoothing times.
        current = Vector2::SmoothDamp(current, target, velocity, 0.2f, Mathf::Infinity, 0.02f);
        // The projection onto the target's direction is the progress made along it; more than the
        // target's length of 5 would be an overshoot.
        ASSERT_LE(Vector2::Dot(current, target.normalized()), target.magnitude() + 1e-5f);
    }
    EXPECT_EQ(current, target);
}

TEST(Vector2Test, ConvertsToAndFromVector3) {
    Vector3 v3 = Vector2(1.0f, 2.0f);
    EXPECT_EQ(v3, Vector3(1.0f, 2.0f, 0.0f));
    Vector2 v2 = Vector3(1.0f, 2.0f, 9.0f);
    EXPECT_EQ(v2, Vector2(1.0f, 2.0f));
}

}  // namespace
}  // namespace engine
