/*
 * Checks the float 3D vector: products and signed angles, spherical interpolation, projection and
 * clamping, and damped motion. Vector results are compared with operator==, lengths and angles as
 * floats, with a tolerance where rounding adds up.
 */
#include "engine/base/Vector3.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Vector3Test, CrossAndDotFollowTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32.0f);
    // The axis decides from which side the turn is seen, so reversing it flips the sign and keeps
    // the size.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right, Vector3::up, Vector3::forward), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right, Vector3::up, Vector3::back), -90.0f);
}

TEST(Vector3Test, SlerpTurnsDirectionsAndLerpsLengths) {
    // Half of a quarter turn is 45 degrees at unit length; a straight lerp would give (0.5, 0.5,
    // 0), which is shorter.
    EXPECT_EQ(Vector3::Slerp(Vector3::right, Vector3::up, 0.5f), Vector3(0.70710677f, 0.70710677f, 0.0f));
    // The lengths 2 and 4 are interpolated apart from the direction, giving 3 halfway.
    EXPECT_FLOAT_EQ(Vector3::Slerp(Vector3::right * 2.0f, Vector3::up * 4.0f, 0.5f).magnitude(), 3.0f);
    EXPECT_EQ(Vector3::Slerp(Vector3::right, Vector3::up, 2.0f), Vector3::up);
    // Opposite directions still turn through a perpendicular, keeping unit length.
    Vector3 half = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    // A straight lerp would pass through zero here. Many perpendiculars would do, so just the
    // length and the right angle are checked.
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::right), 0.0f, 1e-5f);
    // Zero has no direction to turn from, so the result is the plain lerp.
    EXPECT_EQ(Vector3::Slerp(Vector3::zero, Vector3::up, 0.5f), Vector3(0.0f, 0.5f, 0.0f));
}

TEST(Vector3Test, ProjectionReflectionAndClamping) {
    // The axis need not be unit length: the dot product 8 over the squared length 4 scales (0, 2,
    // 0) by 2. A zero axis, as in the next check, would make that 0 / 0.
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::up * 2.0f), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2.0f), Vector3(0, 0, 2));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(0, 0, 10), 4.0f), Vector3(0, 0, 4));
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
}

TEST(Vector3Test, SmoothDampStopsExactlyAtTheTarget) {
    Vector3 current(0, 0, -10);
    Vector3 velocity;
    const Vector3 target(5, 2, -10);
    // 300 steps of 1/30 second make 10 seconds, forty smoothing times.
    for (int i = 0; i < 300; ++i)
        current = Vector3::SmoothDamp(current, target, velocity, 0.25f, 100.0f, 1.0f / 30.0f);
    EXPECT_EQ(current, target);
    EXPECT_LT(velocity.magnitude(), 1e-3f);
}

}  // namespace
}  // namespace engine
