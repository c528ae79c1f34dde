/*
 * Checks a float range whose two ends both count as inside and whose random values stay between
 * them, with the engine's registered state reset before and after each test.
 */
#include "core/util/FloatRange.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/ResetRegistry.h"

using QTR_Framework::FloatRange;

namespace {

class FloatRangeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetRegistry::ResetAll(); }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }
};

TEST_F(FloatRangeTest, InRangeIncludesBothEnds) {
    const FloatRange f(1.0f, 3.0f);
    EXPECT_TRUE(f.InRange(1.0f));
    EXPECT_TRUE(f.InRange(3.0f));
    EXPECT_FALSE(f.InRange(0.999f));
    EXPECT_FALSE(f.InRange(3.001f));
    EXPECT_FLOAT_EQ(f.Lenght(), 2.0f);
}

TEST_F(FloatRangeTest, FloatRandomValueStaysWithinBothEnds) {
    const FloatRange range(1.0f, 3.0f);
    // Each bound starts at the opposite end so the draws must move it; 2000 draws over a width of
    // 2 almost surely come within 0.01 of both ends.
    float low = 3.0f;
    float high = 1.0f;
    for (int n = 0; n < 2000; ++n) {
        const float v = range.GetRandomValue();
        ASSERT_TRUE(range.InRange(v)) << v;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 1.01f);
    EXPECT_GT(high, 2.99f);
    EXPECT_EQ(FloatRange(3.0f, 3.0f).GetRandomValue(), 3.0f);
}

}  // namespace
