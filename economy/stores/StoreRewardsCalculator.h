#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableData.h"

// Draws up to itemsCount distinct items of the pool, weighted by their rarity, and answers their
// ids in draw order. Items of weight 0 are never drawn.
struct SeedStoreRewardsCalculator {
    static std::vector<std::string> GetStoreRewards(
        int32_t itemsCount, const std::vector<std::shared_ptr<HarvestableData>>& poolHarvestables);
};

struct FurniStoreRewardsCalculator {
    static std::vector<std::string> GetStoreRewards(
        int32_t itemsCount, const std::vector<std::shared_ptr<DecorationData>>& poolDecorations);
};
