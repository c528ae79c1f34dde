/*
 * Builds the farm a new player starts with and answers how many stands of one id are placed.
 * DefaultFarm clones the lists of the balance asset entry by entry and leaves the counters at
 * zero, even when those lists already hold objects.
 */
#include "farm/tilemap/FarmDataEntity.h"

#include <algorithm>

#include "core/startup/GameData.h"
#include "engine/base/Debug.h"
#include "engine/storage/Resources.h"

namespace {

// Null entries are dropped, so the result can be shorter than the source: three entries with one
// null give two clones.
template <class Entry>
std::vector<std::shared_ptr<Entry>> CopyAll(const std::vector<std::shared_ptr<Entry>>& from) {
    std::vector<std::shared_ptr<Entry>> copies;
    copies.reserve(from.size());
    for (const auto& entry : from)
        if (entry) copies.push_back(entry->Clone());
    return copies;
}

}  // namespace

FarmDataEntity FarmDataEntity::DefaultFarm() {
    FarmDataEntity farm;
    std::shared_ptr<GameData> balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    // Without the asset the caller still gets a record, with empty lists and zero counters.
    if (!balance) {
        engine::Debug::LogError("Farm: the balance asset \"GameData\" is missing; the farm starts empty");
        return farm;
    }
    farm.Plots_SaveData = CopyAll(balance->DefaultPlotsData);
    farm.Harvestables_SaveData = CopyAll(balance->DefaultHarvestablesData);
    farm.Flowers_SaveData = CopyAll(balance->DefaultFlowersData);
    farm.Trees_SaveData = CopyAll(balance->DefaultTreesData);
    farm.Decorations_SaveData = CopyAll(balance->DefaultFarmDecorationsData);
    farm.FunctionalDecorations_SaveData = CopyAll(balance->DefaultStandsData);
    farm.UnlockableBlocks_SaveData = CopyAll(balance->DefaultBlocksData);
    // The starting plots and objects are not counted: a fresh farm has counted nothing yet.
    return farm;
}

// Null entries are skipped, and an id that no stand carries gives 0.
int32_t FarmDataEntity::GetStandCount(const std::string& standId) const {
    return static_cast<int32_t>(
        std::count_if(FunctionalDecorations_SaveData.begin(), FunctionalDecorations_SaveData.end(),
                      [&](const auto& stand) { return stand && stand->DataId() == standId; }));
}
