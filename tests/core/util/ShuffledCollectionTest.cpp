/*
 * Draws from a shuffle bag in whole passes and checks the order and the count left. GetNextElement
 * takes one element, LeftElements tells how many remain in the current pass, and a draw after zero
 * starts a new pass. Orders are random, so the tests compare sorted passes or repeat long enough
 * that a chance failure is negligible. The engine registry is reset before and after each test.
 */
#include "core/util/ShuffledCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"

using QTR_Framework::ShuffledCollection;

namespace {

class ShuffledCollectionTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetRegistry::ResetAll(); }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }

    // `passes` full passes over the bag, one vector per pass.
    template <class T>
    static std::vector<std::vector<T>> Draw(ShuffledCollection<T>& bag, int passes, std::size_t size) {
        std::vector<std::vector<T>> out(static_cast<std::size_t>(passes));
        for (auto& pass : out) {
            for (std::size_t i = 0; i < size; ++i) pass.push_back(bag.GetNextElement());
        }
        return out;
    }
};

TEST_F(ShuffledCollectionTest, EveryPassAnswersEachElementOnce) {
    ShuffledCollection<std::string> bag({"a", "b", "c"});
    EXPECT_EQ(bag.LeftElements(), 3);
    const auto passes = Draw(bag, 50, 3);
    std::vector<std::vector<std::string>> orders;
    for (auto pass : passes) {
        orders.push_back(pass);
        // Sorting the copy removes the order, so a duplicate or missing element shows up as a
        // mismatch. The drawn order was saved in orders beforehand.
        std::sort(pass.begin(), pass.end());
        ASSERT_EQ(pass, (std::vector<std::string>{"a", "b", "c"}));
    }
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    // Three elements have six possible orders, so 50 shuffled passes that all agree would be next
    // to impossible.
    EXPECT_GT(orders.size(), 1u) << "every pass came out in the same order";
}

TEST_F(ShuffledCollectionTest, LeftElementsCountsDownAndRestartsWithANewPass) {
    ShuffledCollection<int> bag({1, 2, 3});
    bag.GetNextElement();
    EXPECT_EQ(bag.LeftElements(), 2);
    bag.GetNextElement();
    bag.GetNextElement();
    EXPECT_EQ(bag.LeftElements(), 0);
    const int first = bag.GetNextElement();
    EXPECT_EQ(bag.LeftElements(), 2);
    // The first draw of a pass sits at the front of List, so the list shows the reshuffled order
    // of the pass in progress.
    EXPECT_EQ(bag.List().front(), first);
}

TEST_F(ShuffledCollectionTest, FlagKeepsANewPassFromStartingWithTheLastElement) {
    for (bool prevent : {true, false}) {
        ShuffledCollection<int> bag({1, 2, 3}, prevent);
        const auto passes = Draw(bag, 200, 3);
        int repeats = 0;
        // Looks only at the seams between passes: 200 passes give 199 seams, and the first pass
        // has no predecessor.
        for (std::size_t p = 1; p < passes.size(); ++p) repeats += passes[p].front() == passes[p - 1].back();
        if (prevent) {
            EXPECT_EQ(repeats, 0);
        } else {
            EXPECT_GT(repeats, 0) << "without the flag a pass may start with the last element";
        }
    }
}

TEST_F(ShuffledCollectionTest, SingleElementWithTheFlagAnswersThatElement) {
    // With one element a repeat at the seam cannot be avoided, so the flag must neither block the
    // draw nor make it fail.
    ShuffledCollection<int> bag({7}, true);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(bag.GetNextElement(), 7);
}

TEST_F(ShuffledCollectionTest, EmptyBagThrows) {
    ShuffledCollection<int> bag({}, true);
    EXPECT_EQ(bag.LeftElements(), 0);
    EXPECT_THROW(bag.GetNextElement(), engine::ArgumentOutOfRangeException);
}

}  // namespace
