/*
 * Rolls a reward's amount and picks one reward from a weighted list.
 */
#include "selling/rewards/RewardObject.h"

#include "core/util/KXTTable.h"
#include "engine/base/Random.h"

void RewardObject::GetRandomRewardAmount(float minValue, float maxValue) {
    // A range of 1 to 3 draws from 1.0 to 4.0, so 1, 2 and 3 are equally likely and 4 needs an
    // exact draw of the upper end.
    rewardAmount = static_cast<int32_t>(engine::Random::Range(minValue, maxValue + 1.0f));
}

void RewardObject::GetRandomRewardAmount() {
    rewardAmount = static_cast<int32_t>(engine::Random::Range(minMaxReward.x, minMaxReward.y));
}

std::shared_ptr<RewardObject> Rewards::GetReward(
    const std::vector<std::shared_ptr<RewardObject>>& rewardsList) {
    kxt::KXTTable table;
    table.kxtCount(1);
    for (const auto& reward : rewardsList) {
        if (!reward) continue;
        reward->kxtProbability(reward->probability);
        table.AddEntry(reward, reward->probability, reward->kxtUnique(), reward->kxtAlways(),
                       reward->kxtEnabled());
    }
    // The table is asked for one result, and a list holding nothing but null entries leaves it
    // empty too.
    const auto result = table.kxtResult();
    if (result.empty()) return nullptr;
    return std::dynamic_pointer_cast<RewardObject>(result.front());
}
