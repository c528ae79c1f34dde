/*
 * Exercises the static random helpers, which share one replaceable generator. The first test swaps
 * in a seeded generator and compares results with a second one of the same seed, so the order of
 * draws matters there. The others check bounds and frequencies that do not depend on a particular
 * seed.
 */
#include "core/util/KXTRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "engine/base/Exceptions.h"
#include "engine/base/SystemRandom.h"
#include "engine/testing/EngineTest.h"

using kxt::KXTRandom;

namespace {

class KXTRandomTest : public engine::testing::EngineTest {};

TEST_F(KXTRandomTest, SetRandomizerMakesTheSharedStreamReproducible) {
    KXTRandom::SetRandomizer(std::make_shared<engine::SystemRandom>(99));
    engine::SystemRandom reference(99);
    // This call takes one value from the stream, as do the next two, so the reference must advance
    // in the same order to stay in step.
    EXPECT_EQ(KXTRandom::GetDoubleValue(10.0), reference.NextDouble() * 10.0);
    EXPECT_EQ(KXTRandom::GetDoubleValue(2.0, 4.0), 2.0 + reference.NextDouble() * 2.0);
    EXPECT_EQ(KXTRandom::GetIntValue(5, 9), reference.Next(5, 9));
    // None gives a fresh clock-seeded generator rather than a null one.
    KXTRandom::SetRandomizer(nullptr);
    EXPECT_GE(KXTRandom::GetIntValue(3), 0);
}

TEST_F(KXTRandomTest, IntegerRangesExcludeTheirMaximum) {
    for (int i = 0; i < 500; ++i) {
        const int32_t v = KXTRandom::GetIntValue(3, 6);
        EXPECT_TRUE(v >= 3 && v < 6) << v;
        EXPECT_LT(KXTRandom::GetIntValue(4), 4);
    }
    EXPECT_EQ(KXTRandom::GetIntValue(7, 7), 7);
    EXPECT_THROW(KXTRandom::GetIntValue(5, 4), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(KXTRandom::GetIntValue(-1), engine::ArgumentOutOfRangeException);
}

TEST_F(KXTRandomTest, RollDiceGivesTheTotalThenEachDie) {
    for (int i = 0; i < 200; ++i) {
        const auto roll = KXTRandom::RollDice(2, 6);
        ASSERT_EQ(roll.size(), 3u);
        EXPECT_EQ(roll[0], roll[1] + roll[2]);
        for (std::size_t d = 1; d < roll.size(); ++d) EXPECT_TRUE(roll[d] >= 1 && roll[d] <= 6) << roll[d];
    }
    EXPECT_EQ(KXTRandom::RollDice(0, 6), std::vector<int32_t>{0});
    // Faces run from 1 to the side count, so an exclusive upper bound for INT32_MAX sides would be
    // INT32_MAX + 1, which int32_t cannot hold.
    EXPECT_THROW(KXTRandom::RollDice(1, INT32_MAX), engine::ArgumentOutOfRangeException);
}

TEST_F(KXTRandomTest, PercentHitIsAStrictFraction) {
    int quarterHits = 0;
    for (int i = 0; i < 4000; ++i) {
        EXPECT_FALSE(KXTRandom::IsPercentHit(0));
        EXPECT_TRUE(KXTRandom::IsPercentHit(1));
        if (KXTRandom::IsPercentHit(0.25)) ++quarterHits;
    }
    // With 4000 trials the standard deviation is about 0.007, so a margin of 0.03 makes chance
    // failures very rare.
    EXPECT_NEAR(quarterHits / 4000.0, 0.25, 0.03);
}

}  // namespace
