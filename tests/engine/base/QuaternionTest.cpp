/*
 * Checks rotations by their effect: Euler angles in degrees are put in and read back, vectors are
 * turned, and the angle between two rotations is measured and interpolated. The interpolation
 * tests build their inputs with Euler and read results through eulerAngles, so a change in either
 * conversion shows up there too.
 */
#include "engine/base/Quaternion.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(QuaternionTest, EulerAboutZRoundTripsExactly) {
    for (float z : {0.0f, 0.1f, 1.0f, 2.0f, 7.0f, 45.0f, 90.0f, 135.0f, 180.0f, 270.0f, 359.9f}) {
        Vector3 e = Quaternion::Euler(0.0f, 0.0f, z).eulerAngles();
        EXPECT_EQ(e.x, 0.0f);
        EXPECT_EQ(e.y, 0.0f);
        EXPECT_EQ(e.z, z) << z;
    }
    // Negative input comes back as its positive equivalent, -90 + 360 = 270.
    EXPECT_EQ(Quaternion::Euler(0.0f, 0.0f, -90.0f).eulerAngles().z, 270.0f);
}

TEST(QuaternionTest, GeneralEulerAnglesComeBack) {
    Vector3 e = Quaternion::Euler(30.0f, 60.0f, 20.0f).eulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3f);
    EXPECT_NEAR(e.y, 60.0f, 1e-3f);
    EXPECT_NEAR(e.z, 20.0f, 1e-3f);
}

TEST(QuaternionTest, RotatesVectorsZThenXThenY) {
    EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
    // The combined case that follows tells the two orders apart: with x first, right would stay
    // put and z would then turn it into up, not forward.
    EXPECT_EQ(Quaternion::AngleAxis(90.0f, Vector3::up) * Vector3::forward, Vector3::right);
    // z first turns right into up, then x turns up into forward.
    EXPECT_EQ(Quaternion::Euler(90, 0, 90) * Vector3::right, Vector3::forward);
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
}

TEST(QuaternionTest, AngleInterpolationAndTurning) {
    Quaternion a = Quaternion::identity;
    Quaternion b = Quaternion::Euler(0, 0, 90);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(b, b), 0.0f);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Lerp(a, b, 0.5f).eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::RotateTowards(a, b, 30.0f).eulerAngles().z, 30.0f, 1e-3f);
    // 120 degrees is more than the 90 between a and b, so the turn stops at b.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 120.0f), b);
    // -q is the same rotation: interpolation must take the short way.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // The dot product of a and negB is about -0.71. Without flipping one sign, the halfway
    // rotation would read 225 degrees about z instead of 45.
    EXPECT_NEAR(Quaternion::Slerp(a, negB, 0.5f).eulerAngles().z, 45.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
