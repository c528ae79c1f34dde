#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/testing/EngineTest.h"
#include "progression/quests/SubMission.h"

namespace {

using TesseraFramework::MissionsDifficulty;
using TesseraFramework::MissionsTypes;

class SubMissionTest : public engine::testing::EngineTest {};

struct Update {
    int32_t count;
    int32_t index;
    bool flag;  // raised by this update
};

// Each goal is updated once past it; the flag is read and cleared after every update, as the
// mission does when it reports.
TEST_F(SubMissionTest, CountsToTheGoalAndPassesEachThresholdOnce) {
    const struct {
        int32_t goal;
        std::vector<Update> steps;
    } cases[] = {
        {3, {{1, 0, true}, {2, 1, true}, {3, 2, true}, {3, 2, false}}},
        {1, {{1, 2, true}, {1, 2, false}}},
        {2, {{1, 0, true}, {2, 2, true}, {2, 2, false}}},
        {10,
         {{1, -1, false},
          {2, -1, false},
          {3, 0, true},
          {4, 0, false},
          {5, 0, false},
          {6, 1, true},
          {7, 1, false},
          {8, 1, false},
          {9, 1, false},
          {10, 2, true},
          {10, 2, false}}},
        // Nothing to reach: done from the start, and no share is ever reported.
        {0, {{0, -1, false}, {0, -1, false}}},
    };
    for (const auto& c : cases) {
        SubMission s;
        s.goalAmount = c.goal;
        EXPECT_EQ(s.IsSubMissionDone(), c.goal == 0) << "goal " << c.goal;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            s.UpdateSubmission();
            const std::string where = "goal " + std::to_string(c.goal) + ", update " + std::to_string(i + 1);
            EXPECT_EQ(s.CurrentAmount(), c.steps[i].count) << where;
            EXPECT_EQ(s.currentTresholdIndex, c.steps[i].index) << where;
            EXPECT_EQ(s.HasReachedTreshholds(), c.steps[i].flag) << where;
            s.SetHasReachedTreshholds(false);
        }
        EXPECT_TRUE(s.IsSubMissionDone()) << "goal " << c.goal;
    }
}

// The next float draw of the engine's source is u / 8388607: with the first word zero, xor128
// hands back the last word unshifted.
void NextDraw(uint32_t u) { engine::Random::state({0, 0, 0, u ^ (u >> 19)}); }

TEST_F(SubMissionTest, GoalsAreDrawnFromTheRangeAndTruncated) {
    const struct {
        uint32_t draw;
        int32_t goal;
    } cases[] = {{0, 5}, {8371830, 9}, {8388607, 10}};  // 5, about 9.99, exactly 10
    for (const auto& c : cases) {
        SubMission s;
        s.SetHasReachedTreshholds(true);
        NextDraw(c.draw);
        s.SetData(MissionsDifficulty::Hard, MissionsTypes::SellCrop, {5, 10}, RewardType::Gems, {2, 3});
        EXPECT_EQ(s.goalAmount, c.goal) << c.draw;
        EXPECT_GE(s.rewardAmount, 2);
        EXPECT_LE(s.rewardAmount, 3);
        EXPECT_EQ(s.difficulty, MissionsDifficulty::Hard);
        EXPECT_EQ(s.missionType, MissionsTypes::SellCrop);
        EXPECT_EQ(s.rewardType, RewardType::Gems);
        EXPECT_FALSE(s.HasReachedTreshholds());
        // The live sub-mission keeps no ranges.
        EXPECT_EQ(s.goalRandomAmount.y, 0.0f);
    }
}

TEST_F(SubMissionTest, ClaimingChecksNothingAndHandsOutTheRewardEachTime) {
    SubMission s;
    s.goalAmount = 4;
    s.rewardType = RewardType::Coins;
    s.rewardAmount = 40;
    const auto first = s.ClaimReward();  // not done yet
    const auto second = s.ClaimReward();
    EXPECT_TRUE(s.HasClaimedReward());
    for (const auto& reward : {first, second}) {
        ASSERT_TRUE(reward);
        EXPECT_EQ(reward->rewardType, RewardType::Coins);
        EXPECT_EQ(reward->rewardAmount, 40);
    }
    EXPECT_NE(first, second);
}

}  // namespace
