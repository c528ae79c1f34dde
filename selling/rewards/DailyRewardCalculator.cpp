/*
 * Picks what a day pays: random coin and gem amounts, or one random harvestable or decoration.
 * Both item draws go through Draw, which builds a new weighted table for each call and returns the
 * picked definitions. The item getters choose a definition and the Show methods wrap it in a
 * one-entry reward list, so a caller draws first, checks for null and then wraps.
 */
#include "selling/rewards/DailyRewardCalculator.h"

#include "core/catalogue/AssetReferencesManager.h"
#include "core/util/KXTRandom.h"
#include "core/util/KXTTable.h"
#include "core/util/KXTValue.h"
#include "progression/levels/LevelUnlockableManager.h"

namespace {

// Candidates go in wrapped, so the draw's weights and flags never touch the shared definitions.
template <class T>
std::vector<std::shared_ptr<T>> Draw(int32_t count, const std::vector<std::shared_ptr<T>>& pool,
                                     bool ownWeights) {
    kxt::KXTTable table;
    table.kxtCount(count);
    for (const auto& candidate : pool) {
        if (!candidate) continue;
        // Without ownWeights every candidate takes the table's own probability as its weight, so
        // all are equally likely.
        const double weight = ownWeights ? candidate->kxtProbability() : table.kxtProbability();
        table.AddEntry(std::make_shared<kxt::KXTValue<std::shared_ptr<T>>>(candidate, weight), weight, true,
                       false, true);
    }
    std::vector<std::shared_ptr<T>> picked;
    for (const kxt::KXTEntry& entry : table.kxtResult())
        if (auto* value = dynamic_cast<kxt::KXTValue<std::shared_ptr<T>>*>(entry.get()))
            picked.push_back(value->kxtValue());
    return picked;
}

}  // namespace

int32_t DailyRewardCalculator::GetCoinsReward(int32_t minCoins, int32_t maxCoins) {
    return kxt::KXTRandom::GetIntValue(minCoins, maxCoins);
}

int32_t DailyRewardCalculator::GetGemsReward(int32_t minGmes, int32_t maxGems) {
    return kxt::KXTRandom::GetIntValue(minGmes, maxGems);
}

std::shared_ptr<HarvestableData> DailyRewardCalculator::GetRandomSeed(int32_t amount) {
    const auto pool = AssetReferencesManager::Instance()->GetAssetsByType<HarvestableData>();
    const auto picked = Draw(amount, pool, false);
    // Only the first pick is returned, whatever the amount; an empty pool gives null.
    return picked.empty() ? nullptr : picked.front();
}

std::vector<FarmObjectReward> DailyRewardCalculator::ShowSeedReward(
    int32_t, const std::shared_ptr<HarvestableData>& poolHarvestable) {
    // The amount argument is ignored: the reward is for one piece.
    return {FarmObjectReward(RewardType::Harvestable, 1, poolHarvestable)};
}

std::shared_ptr<DecorationData> DailyRewardCalculator::GetRandomDecoration() {
    const auto picked = Draw(1, LevelUnlockableManager::Instance()->UnlockedDecorations(), true);
    return picked.empty() ? nullptr : picked.front();
}

std::vector<FarmObjectReward> DailyRewardCalculator::ShowRandomDecoration(
    const std::shared_ptr<DecorationData>& poolDecoration) {
    return {FarmObjectReward(RewardType::Furniture, 1, poolDecoration)};
}
