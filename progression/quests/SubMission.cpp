/*
 * Fills a sub-mission with randomly drawn amounts, counts actions towards its goal and turns it
 * into a reward object when claimed. UpdateSubmission leaves a passed threshold in the index and a
 * flag, which stays up until the mission clears it.
 */
#include "progression/quests/SubMission.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "progression/quests/MissionSO.h"

void SubMission::SetData(TesseraFramework::MissionsDifficulty newDifficulty,
                         TesseraFramework::MissionsTypes type, engine::Vector2 goalRange, RewardType reward,
                         engine::Vector2 rewardRange) {
    difficulty = newDifficulty;
    missionType = type;
    rewardType = reward;
    // The cast drops the fraction: with a range of 3 to 5, a draw of 4.9 gives 4.
    goalAmount = static_cast<int32_t>(engine::Random::Range(goalRange.x, goalRange.y));
    rewardAmount = static_cast<int32_t>(engine::Random::Range(rewardRange.x, rewardRange.y));
    hasReachedTreshholds_ = false;
}

void SubMission::UpdateSubmission() {
    currentAmount = std::min(currentAmount + 1, goalAmount);
    // A goal of nothing is done from the start and has no share to report.
    if (goalAmount <= 0) return;
    // Converted before dividing, since integer division would give 0 until the goal is reached; 3
    // of 8 gives 37.5.
    const float progress = static_cast<float>(currentAmount) / static_cast<float>(goalAmount) * 100.0f;
    const auto& thresholds = MissionSO::submissionTresholds;
    // Runs from the top so that the highest passed threshold wins: from index -1 with 0 and 1 both
    // passed, 1 is taken and 0 then fails the index test.
    for (int32_t i = static_cast<int32_t>(thresholds.size()) - 1; i >= 0; --i) {
        if (progress >= thresholds[static_cast<size_t>(i)] && i > currentTresholdIndex) {
            currentTresholdIndex = i;
            hasReachedTreshholds_ = true;
        }
    }
}

std::shared_ptr<RewardObject> SubMission::ClaimReward() {
    hasClaimedReward = true;
    auto reward = std::make_shared<RewardObject>();
    reward->rewardType = rewardType;
    reward->rewardAmount = rewardAmount;
    return reward;
}
