/*
 * Rolls the coins and gems of a mailbox reward and draws its decorations and seeds. The coin and
 * gem rolls and the furniture chance go straight to KXTRandom and keep no state. Furniture and
 * seeds share Draw, which builds a fresh weighted table for each call, so no call depends on an
 * earlier one.
 */
#include "selling/rewards/MailboxRewardsCalculator.h"

#include "core/util/KXTRandom.h"
#include "core/util/KXTTable.h"
#include "core/util/KXTValue.h"

namespace {

// Candidates go in wrapped, so the draw's weights and flags never touch the shared definitions;
// a picked one leaves the table, so the picks are different items.
template <class T>
std::vector<FarmObjectReward> Draw(int32_t count, const std::vector<std::shared_ptr<T>>& pool,
                                   bool ownWeights, RewardType type) {
    kxt::KXTTable table;
    table.kxtCount(count);
    for (const auto& candidate : pool) {
        if (!candidate) continue;
        // With ownWeights off, each candidate gets the table's single kxtProbability, which does
        // not change during the loop, so none is favoured.
        const double weight = ownWeights ? candidate->kxtProbability() : table.kxtProbability();
        table.AddEntry(std::make_shared<kxt::KXTValue<std::shared_ptr<T>>>(candidate, weight), weight, true,
                       false, true);
    }
    std::vector<FarmObjectReward> rewards;
    // A result is a plain KXTEntry; the cast gets the wrapped pointer back and skips an entry of
    // another type. Each pick becomes one reward with amount 1.
    for (const kxt::KXTEntry& entry : table.kxtResult())
        if (auto* value = dynamic_cast<kxt::KXTValue<std::shared_ptr<T>>*>(entry.get()))
            rewards.emplace_back(type, 1, value->kxtValue());
    return rewards;
}

}  // namespace

int32_t MailboxRewardsCalculator::GetCoinsReward(int32_t minCoins, int32_t maxCoins) {
    return kxt::KXTRandom::GetIntValue(minCoins, maxCoins);
}

int32_t MailboxRewardsCalculator::GetGemsReward(int32_t minGems, int32_t maxGems, double hitPercent) {
    return kxt::KXTRandom::IsPercentHit(hitPercent) ? kxt::KXTRandom::GetIntValue(minGems, maxGems) : 0;
}

bool MailboxRewardsCalculator::CanGiveFurnitureByProbability(double furnitueProb) {
    return kxt::KXTRandom::IsPercentHit(furnitueProb);
}

std::vector<FarmObjectReward> MailboxRewardsCalculator::GetFurnitureRewards(
    int32_t itemsCount, const std::vector<std::shared_ptr<DecorationData>>& poolDecorations) {
    return Draw(itemsCount, poolDecorations, true, RewardType::Furniture);
}

std::vector<FarmObjectReward> MailboxRewardsCalculator::GetSeedRewards(
    int32_t itemsCount, const std::vector<std::shared_ptr<HarvestableData>>& poolHarvestables) {
    return Draw(itemsCount, poolHarvestables, false, RewardType::Harvestable);
}
