#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableData.h"
#include "selling/rewards/RewardsData.h"

// The mailbox's rolls and draws; they never touch the inventory.
class MailboxRewardsCalculator {
public:
    MailboxRewardsCalculator() = delete;

    // max exclusive.
    static int32_t GetCoinsReward(int32_t minCoins, int32_t maxCoins);
    // A roll of [minGems, maxGems) with the chance hitPercent, else 0.
    static int32_t GetGemsReward(int32_t minGems, int32_t maxGems, double hitPercent);
    static bool CanGiveFurnitureByProbability(double furnitueProb);
    // Up to itemsCount different decorations, by their own weights.
    static std::vector<FarmObjectReward> GetFurnitureRewards(
        int32_t itemsCount, const std::vector<std::shared_ptr<DecorationData>>& poolDecorations);
    // Up to itemsCount different seeds, all alike.
    static std::vector<FarmObjectReward> GetSeedRewards(
        int32_t itemsCount, const std::vector<std::shared_ptr<HarvestableData>>& poolHarvestables);
};
