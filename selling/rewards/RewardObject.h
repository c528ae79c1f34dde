#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/util/KXTObject.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector2.h"
#include "selling/rewards/RewardsData.h"

// A drop-table reward entry; missions hand these out as their claim result.
class RewardObject : public kxt::KXTObject {
public:
    RewardType rewardType = RewardType::None;
    float probability = 0.0f;
    engine::Vector2 minMaxReward{};
    int32_t rewardAmount = 0;

    // Uniform from minValue to maxValue + 1, both ends included, truncated.
    void GetRandomRewardAmount(float minValue, float maxValue);
    // Uniform over minMaxReward, truncated: y itself comes out only when drawn exactly.
    void GetRandomRewardAmount();
};
ENGINE_RECORD(RewardObject, rewardType, probability, minMaxReward, rewardAmount)

struct Rewards {
    // One weighted pick of the list; null for an empty list.
    static std::shared_ptr<RewardObject> GetReward(
        const std::vector<std::shared_ptr<RewardObject>>& rewardsList);
};
