/*
 * Checks a seeded generator whose state is shared by its callers, so the order of calls decides
 * which numbers come out. Tests either seed it themselves or start from the fixture's reset, then
 * compare whole sequences, sets of values or bounds. That fixed start also makes the sampling
 * checks repeatable.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "engine/base/ResetRegistry.h"

namespace engine {
namespace {

// Resetting beforehand gives a known start, and resetting afterwards keeps the state a test leaves
// behind from reaching tests outside this fixture.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetRegistry::ResetAll(); }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }
};

std::vector<int32_t> Draw(int n) {
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Range(0, 1000000));
    return out;
}

TEST_F(RandomTest, SeedsTheFourWordsAsTheEngine) {
    Random::InitState(1);
    Random::State s = Random::state();
    EXPECT_EQ(s.s0, 1u);
    EXPECT_EQ(s.s1, 1812433254u);
    // Each word is the previous one times 1812433253 plus 1, in unsigned arithmetic that wraps at
    // 2^32. Seed 1 therefore gives 1812433254 for s1.
    EXPECT_EQ(s.s2, 1812433254u * 1812433253u + 1u);
    EXPECT_EQ(s.s3, s.s2 * 1812433253u + 1u);
}

TEST_F(RandomTest, SameSeedSameSequenceAndSavedStateResumes) {
    Random::InitState(42);
    auto first = Draw(20);
    Random::InitState(42);
    EXPECT_EQ(Draw(20), first);
    Random::InitState(43);
    EXPECT_NE(Draw(20), first);

    Random::InitState(7);
    Draw(5);
    Random::State saved = Random::state();
    auto expected = Draw(10);
    // Reseeding moves the generator elsewhere, so the match below depends on the saved state
    // really being restored.
    Random::InitState(99);
    Random::state(saved);
    EXPECT_EQ(Draw(10), expected);
}

TEST_F(RandomTest, ResetMakesTestsRepeatable) {
    auto afterReset = Draw(5);
    Random::InitState(0);
    EXPECT_EQ(Draw(5), afterReset);
}

TEST_F(RandomTest, IntRangeIsHalfOpenAndReversedRangeExcludesTheLowEnd) {
    std::set<int32_t> forward, reversed;
    for (int i = 0; i < 2000; ++i) {
        forward.insert(Random::Range(-1, 3));
        reversed.insert(Random::Range(5, 2));
    }
    // Set equality checks both ways: no stray value appeared, and none was missed in 2000 draws.
    // Range(5, 2) can return 5 but not 2.
    EXPECT_EQ(forward, (std::set<int32_t>{-1, 0, 1, 2}));
    EXPECT_EQ(reversed, (std::set<int32_t>{3, 4, 5}));
    EXPECT_EQ(Random::Range(7, 7), 7);
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (int i = 0; i < 100; ++i) {
        // The distance between these limits is 2^32 - 1, too large for int32, so the range width
        // needs a wider or unsigned type.
        EXPECT_LT(Random::Range(kMin, kMax), kMax);
        EXPECT_GT(Random::Range(kMax, kMin), kMin);
    }
}

TEST_F(RandomTest, FloatRangeAndValueStayInsideTheirBounds) {
    // Both start at the wrong end, so the final checks pass only if draws came close to 0 and to
    // 1.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = Random::Range(2.0f, 3.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 3.0f);
        float rev = Random::Range(3.0f, 2.0f);
        ASSERT_GE(rev, 2.0f);
        ASSERT_LE(rev, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f + 1e-6f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

}  // namespace
}  // namespace engine
