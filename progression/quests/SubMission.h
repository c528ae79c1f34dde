#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/JsonUtility.h"
#include "engine/base/Vector2.h"
#include "selling/rewards/RewardObject.h"

namespace TesseraFramework {

enum class MissionsTypes : int32_t { None = 0, HarvestCrop = 1, PlantSeed = 2, SellCrop = 3 };
enum class MissionsDifficulty : int32_t { None = 0, Easy = 1, Medium = 2, Hard = 3 };

}  // namespace TesseraFramework

// One goal of a timed mission. The same record is the authored template in the mission data
// (with its goal and reward ranges) and the live sub-mission drawn from it.
class SubMission {
public:
    TesseraFramework::MissionsDifficulty difficulty = TesseraFramework::MissionsDifficulty::None;
    TesseraFramework::MissionsTypes missionType = TesseraFramework::MissionsTypes::None;
    RewardType rewardType = RewardType::None;
    engine::Vector2 goalRandomAmount{};
    engine::Vector2 rewardRandomAmount{};
    int32_t currentAmount = 0;
    bool hasClaimedReward = false;
    int32_t goalAmount = 0;
    int32_t rewardAmount = 0;
    int32_t currentTresholdIndex = -1;

    // Draws the goal and the reward from the ranges (both ends included, truncated); the ranges
    // themselves stay with the template.
    void SetData(TesseraFramework::MissionsDifficulty newDifficulty, TesseraFramework::MissionsTypes type,
                 engine::Vector2 goalRange, RewardType reward, engine::Vector2 rewardRange);
    // One action: the count stops at the goal, and the highest progress threshold newly passed
    // becomes the index (several at once raise the flag once).
    void UpdateSubmission();
    bool IsSubMissionDone() const { return currentAmount >= goalAmount; }
    int32_t CurrentAmount() const { return currentAmount; }
    bool HasClaimedReward() const { return hasClaimedReward; }
    // Marks it claimed and hands out its reward; checks neither done nor claimed before.
    std::shared_ptr<RewardObject> ClaimReward();

    // A threshold passed and not yet reported; read and cleared by the mission.
    bool HasReachedTreshholds() const { return hasReachedTreshholds_; }
    void SetHasReachedTreshholds(bool value) { hasReachedTreshholds_ = value; }

private:
    bool hasReachedTreshholds_ = false;
};
ENGINE_RECORD(SubMission, difficulty, missionType, rewardType, goalRandomAmount, rewardRandomAmount,
              currentAmount, hasClaimedReward, goalAmount, rewardAmount, currentTresholdIndex)
