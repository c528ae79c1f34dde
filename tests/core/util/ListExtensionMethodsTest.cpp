#include "core/util/ListExtensionMethods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "core/util/ListExtentions.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"
#include "engine/testing/EngineTest.h"

namespace {

class ListExtensionMethodsTest : public engine::testing::EngineTest {
protected:
    static std::vector<int> Iota(int n) {
        std::vector<int> v(static_cast<std::size_t>(n));
        std::iota(v.begin(), v.end(), 0);
        return v;
    }
};

TEST_F(ListExtensionMethodsTest, ShuffleKeepsTheLeadingPartAndTheElements) {
    for (int keep : {0, 2, 5}) {
        for (int round = 0; round < 50; ++round) {
            auto v = Iota(8);
            ListExtensionMethods::Shuffle(v, keep);
            for (int i = 0; i < keep; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)], i);
            auto sorted = v;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, Iota(8));
        }
    }
    // Nothing left to shuffle: count <= keep + 1.
    for (auto [count, keep] : {std::pair{1, 0}, std::pair{3, 2}, std::pair{3, 7}, std::pair{0, 0}}) {
        auto v = Iota(count);
        ListExtensionMethods::Shuffle(v, keep);
        EXPECT_EQ(v, Iota(count));
    }
    auto v = Iota(3);
    EXPECT_THROW(ListExtensionMethods::Shuffle(v, -1), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(v, Iota(3));
}

TEST_F(ListExtensionMethodsTest, ShufflesRightAfterEachOtherDiffer) {
    // One shared generator: a fresh clock-seeded one per call repeats itself within a clock tick.
    auto a = Iota(20);
    auto b = Iota(20);
    ListExtensionMethods::Shuffle(a);
    ListExtensionMethods::Shuffle(b);
    EXPECT_NE(a, b);

    std::deque<std::string> names{"a", "b"};  // any indexable list
    ListExtensionMethods::Swap(names, 0, 1);
    EXPECT_EQ(names, (std::deque<std::string>{"b", "a"}));
    EXPECT_THROW(ListExtensionMethods::Swap(names, 0, 2), engine::ArgumentOutOfRangeException);
}

// Every order of three elements must come out equally often; swapping each position with any
// position (the old way) makes some orders a third more likely than others.
TEST_F(ListExtensionMethodsTest, BothShufflesAreUnbiased) {
    constexpr int kRounds = 60000;
    std::map<std::array<int, 3>, int> engineSource;
    std::map<std::array<int, 3>, int> sharedGenerator;
    for (int i = 0; i < kRounds; ++i) {
        std::array<int, 3> a{0, 1, 2};
        Utility::ListExtentions::ListExtentions::Shuffle(a);
        ++engineSource[a];
        std::array<int, 3> b{0, 1, 2};
        ListExtensionMethods::Shuffle(b);
        ++sharedGenerator[b];
    }
    for (const auto* counts : {&engineSource, &sharedGenerator}) {
        ASSERT_EQ(counts->size(), 6u);
        for (const auto& [order, n] : *counts) EXPECT_NEAR(n, kRounds / 6, kRounds / 6 * 0.05);
    }
}

}  // namespace
