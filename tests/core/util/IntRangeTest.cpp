/*
 * Checks an integer range whose membership test includes both ends while its random draw leaves
 * the upper one out.
 */
#include "core/util/IntRange.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/base/ResetRegistry.h"

using QTR_Framework::IntRange;

namespace {

class IntRangeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetRegistry::ResetAll(); }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }
};

TEST_F(IntRangeTest, InRangeIncludesBothEnds) {
    const IntRange i(1, 3);
    EXPECT_TRUE(i.InRange(1));
    EXPECT_TRUE(i.InRange(3));
    EXPECT_FALSE(i.InRange(0));
    EXPECT_FALSE(i.InRange(4));
    // The length is end minus start, 3 - 1 = 2, not the count of the three members.
    EXPECT_EQ(i.Lenght(), 2);
    // The widest range wraps, without undefined behaviour.
    EXPECT_EQ(IntRange(INT_MIN, INT_MAX).Lenght(), -1);
}

TEST_F(IntRangeTest, IntRandomValueExcludesTheEnd) {
    const IntRange range(1, 3);
    std::set<int32_t> seen;
    for (int n = 0; n < 500; ++n) seen.insert(range.GetRandomValue());
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2}));
    // An empty half-open span still yields its start rather than failing.
    EXPECT_EQ(IntRange(4, 4).GetRandomValue(), 4);
}

}  // namespace
