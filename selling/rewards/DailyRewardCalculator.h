#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableData.h"
#include "selling/rewards/RewardsData.h"

// The daily reward's rolls and draws. The drawn definitions are only returned: the reward window
// puts them into the inventory when it presents them.
class DailyRewardCalculator {
public:
    DailyRewardCalculator() = delete;

    // min inclusive, max exclusive.
    static int32_t GetCoinsReward(int32_t minCoins, int32_t maxCoins);
    static int32_t GetGemsReward(int32_t minGmes, int32_t maxGems);
    // Any harvestable of the catalogue (crops, flowers, trees), unlocked or not, all alike; none
    // when the catalogue has none.
    static std::shared_ptr<HarvestableData> GetRandomSeed(int32_t amount);
    static std::vector<FarmObjectReward> ShowSeedReward(
        int32_t amount, const std::shared_ptr<HarvestableData>& poolHarvestable);
    // One unlocked decoration by its own weight; none when no decoration is unlocked.
    static std::shared_ptr<DecorationData> GetRandomDecoration();
    static std::vector<FarmObjectReward> ShowRandomDecoration(
        const std::shared_ptr<DecorationData>& poolDecoration);
};
