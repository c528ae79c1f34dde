#include "engine/base/SystemRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

TEST(SystemRandomTest, MatchesTheOriginalRuntimeForKnownSeeds) {
    struct Case {
        int32_t seed;
        int32_t first;
    };
    for (Case c : {Case{0, 1559595546}, Case{1, 534011718}, Case{42, 1434747710}}) {
        SystemRandom r(c.seed);
        EXPECT_EQ(r.Next(), c.first) << c.seed;
    }
    // A negative seed and its absolute value start the same stream; INT_MIN is accepted.
    SystemRandom neg(-42), pos(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(neg.Next(), pos.Next());
    SystemRandom minSeed(std::numeric_limits<int32_t>::min()), maxSeed(std::numeric_limits<int32_t>::max());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(minSeed.Next(), maxSeed.Next());
}

TEST(SystemRandomTest, BoundedDrawsScaleTheSameSample) {
    // Next(max) and NextDouble read the same sample as Next(), so for seed 0 they follow
    // 1559595546 / int.MaxValue = 0.72624...
    EXPECT_EQ(SystemRandom(0).Next(10), 7);
    EXPECT_EQ(SystemRandom(0).Next(100, 200), 172);
    EXPECT_NEAR(SystemRandom(0).NextDouble(), 1559595546.0 / 2147483647.0, 1e-15);
    EXPECT_EQ(SystemRandom(0).Next(0), 0);
    EXPECT_EQ(SystemRandom(0).Next(5, 5), 5);
}

TEST(SystemRandomTest, RangesHoldTheirBounds) {
    SystemRandom r(1234);
    std::set<int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        int32_t v = r.Next(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 2);
        seen.insert(v);
        double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        // Wider than int.MaxValue: the two-sample path.
        int32_t wide = r.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        ASSERT_LT(wide, std::numeric_limits<int32_t>::max());
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(SystemRandomTest, RejectsBadRanges) {
    SystemRandom r(3);
    EXPECT_THROW(r.Next(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(r.Next(5, 4), ArgumentOutOfRangeException);
    // A rejected call draws nothing: the stream goes on as if it had not been made.
    SystemRandom fresh(3);
    EXPECT_EQ(r.Next(), fresh.Next());
}

TEST(SystemRandomTest, NextBytesFillsTheWholeBufferFromTheStream) {
    SystemRandom a(9), b(9);
    std::array<uint8_t, 64> bytes{};
    a.NextBytes(bytes);
    for (uint8_t byte : bytes) EXPECT_EQ(byte, static_cast<uint8_t>(b.Next() % 256));
}

}  // namespace
}  // namespace engine
