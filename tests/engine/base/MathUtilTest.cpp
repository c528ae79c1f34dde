/*
 * Pins down integer arithmetic at the edges of int32 and int64 under three policies: wrap around,
 * return an empty optional, or clamp to the limit on the side of the overflow. Float-to-integer
 * casts follow the clamping policy, with NaN mapped to zero. The tests share no state, and several
 * feed the same operands to different policies to show where the answers part.
 */
#include "engine/base/MathUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace engine::math {
namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST(MathUtilTest, WrapsLikeTwosComplementAtTheLimits) {
    EXPECT_EQ(WrapAdd(kMax32, 1), kMin32);
    EXPECT_EQ(WrapAdd(kMin32, -1), kMax32);
    EXPECT_EQ(WrapSub(kMin32, 1), kMax32);
    // The true product is 2^32 - 2, so keeping the low 32 bits leaves -2.
    EXPECT_EQ(WrapMul(kMax32, 2), -2);
    EXPECT_EQ(WrapMul(kMin32, -1), kMin32);
    EXPECT_EQ(WrapNeg(kMin32), kMin32);
    EXPECT_EQ(WrapNeg(5), -5);
    EXPECT_EQ(WrapAdd(kMax64, int64_t{1}), kMin64);
    EXPECT_EQ(WrapMul(int64_t{1} << 62, int64_t{4}), int64_t{0});
    EXPECT_EQ(WrapNeg(kMin64), kMin64);
    // In-range values are untouched.
    EXPECT_EQ(WrapAdd(-7, 3), -4);
    EXPECT_EQ(WrapMul(-7, 3), -21);
}

TEST(MathUtilTest, CheckedReportsOverflowInsteadOfWrapping) {
    EXPECT_EQ(CheckedAdd(kMax32, 0), kMax32);
    EXPECT_FALSE(CheckedAdd(kMax32, 1).has_value());
    EXPECT_FALSE(CheckedSub(kMin32, 1).has_value());
    // 65536 * 32768 is 2^31, one past the maximum, while 65536 * 32767 on the next line is
    // 2147418112 and still fits.
    EXPECT_FALSE(CheckedMul(65536, 32768).has_value());
    EXPECT_EQ(CheckedMul(65536, 32767), 65536 * 32767);
    EXPECT_FALSE(CheckedNeg(kMin32).has_value());
    EXPECT_EQ(CheckedNeg(kMax32), -kMax32);
    EXPECT_FALSE(CheckedMul(kMin64, int64_t{-1}).has_value());
}

TEST(MathUtilTest, SaturatesTowardTheSideOfTheOverflow) {
    EXPECT_EQ(SaturatingAdd(kMax32 - 1, 5), kMax32);
    EXPECT_EQ(SaturatingAdd(kMin32 + 1, -5), kMin32);
    EXPECT_EQ(SaturatingAdd(10, -3), 7);
    EXPECT_EQ(SaturatingSub(kMin32, 1), kMin32);
    // Zero minus the minimum is 2^31, one above the maximum, so it clamps upward.
    EXPECT_EQ(SaturatingSub(0, kMin32), kMax32);
    EXPECT_EQ(SaturatingMul(kMin32, -1), kMax32);
    EXPECT_EQ(SaturatingMul(kMax32, -2), kMin32);
    EXPECT_EQ(ClampToInt32(int64_t{kMax32} + 1), kMax32);
    EXPECT_EQ(ClampToInt32(int64_t{kMin32} - 1), kMin32);
    EXPECT_EQ(ClampToInt32(-12), -12);
}

TEST(MathUtilTest, FloatToIntCastsSaturateAndMapNaNToZero) {
    EXPECT_EQ(SaturatingCastToInt32(3.9f), 3);
    EXPECT_EQ(SaturatingCastToInt32(-3.9f), -3);
    EXPECT_EQ(SaturatingCastToInt32(3e9f), kMax32);
    EXPECT_EQ(SaturatingCastToInt32(-3e9f), kMin32);
    EXPECT_EQ(SaturatingCastToInt32(std::numeric_limits<float>::infinity()), kMax32);
    EXPECT_EQ(SaturatingCastToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    // A double holds both int32 limits exactly, so these two cases hit the boundary itself rather
    // than a value beyond it.
    EXPECT_EQ(SaturatingCastToInt32(2147483647.0), kMax32);
    EXPECT_EQ(SaturatingCastToInt32(-2147483648.0), kMin32);
    EXPECT_EQ(SaturatingCastToInt64(1e19), kMax64);
}

}  // namespace
}  // namespace engine::math
