/*
 * Draws the stock of both offer stores through one template. Each call fills a fresh table with
 * the pool's items and their weights, so nothing carries over from an earlier draw, and turns the
 * picked objects into ids.
 */
#include "economy/stores/StoreRewardsCalculator.h"

#include "core/util/KXTTable.h"

namespace {

template <class T>
std::vector<std::string> Draw(int32_t itemsCount, const std::vector<std::shared_ptr<T>>& pool) {
    kxt::KXTTable table;
    table.kxtCount(itemsCount);
    for (const auto& item : pool) {
        if (!item) continue;
        table.AddEntry(item, item->kxtProbability(), true, false, true);
    }
    std::vector<std::string> ids;
    for (const auto& picked : table.kxtResult()) {
        // The cast is needed to reach ID(); a pick that is not a FarmObjectData is left out of the
        // answer.
        if (auto* data = dynamic_cast<FarmObjectData*>(picked.get())) ids.push_back(data->ID());
    }
    return ids;
}

}  // namespace

std::vector<std::string> SeedStoreRewardsCalculator::GetStoreRewards(
    int32_t itemsCount, const std::vector<std::shared_ptr<HarvestableData>>& poolHarvestables) {
    return Draw(itemsCount, poolHarvestables);
}

std::vector<std::string> FurniStoreRewardsCalculator::GetStoreRewards(
    int32_t itemsCount, const std::vector<std::shared_ptr<DecorationData>>& poolDecorations) {
    return Draw(itemsCount, poolDecorations);
}
