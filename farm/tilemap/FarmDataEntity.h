#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "farm/tilemap/PlotSaveData.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "farm/tilemap/TilemapUnlockableBlockSaveData.h"

// The whole farm as the player built it. Placed objects hold their own entry of these lists
// (the same object), so a change to a placed object is in the record without a further step.
class FarmDataEntity {
public:
    using PlacedList = std::vector<std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>>;

    std::vector<std::shared_ptr<PlotSaveData>> Plots_SaveData;
    PlacedList Harvestables_SaveData;
    PlacedList Flowers_SaveData;
    PlacedList Trees_SaveData;
    PlacedList Decorations_SaveData;
    PlacedList FunctionalDecorations_SaveData;
    std::vector<std::shared_ptr<TilemapUnlockableBlockSaveData>> UnlockableBlocks_SaveData;
    int32_t UnlockedFarmingAreasCount = 0;
    int32_t CurrentFarmPlotsCount = 0;
    int32_t CurrentFarmFurnitureCount = 0;
    int32_t CurrentFarmFencesCount = 0;
    int32_t CurrentFarmFloorsCount = 0;
    int32_t CurrentFarmStandsCount = 0;
    int32_t TotalSownSeedsCount = 0;
    int32_t TotalGrownHarvestablesCount = 0;
    int32_t TotalPlacedDecorationsCount = 0;
    int32_t TotalPlacedFunctionalDecorationsCount = 0;

    // The starting farm of the balance asset. Every entry is a copy: the farm changes its
    // entries in place, and the balance asset must stay as authored for the rest of the run.
    static FarmDataEntity DefaultFarm();

    // How many placed stands carry the id.
    int32_t GetStandCount(const std::string& standId) const;
};
ENGINE_RECORD(FarmDataEntity, Plots_SaveData, Harvestables_SaveData, Flowers_SaveData, Trees_SaveData,
              Decorations_SaveData, FunctionalDecorations_SaveData, UnlockableBlocks_SaveData,
              UnlockedFarmingAreasCount, CurrentFarmPlotsCount, CurrentFarmFurnitureCount,
              CurrentFarmFencesCount, CurrentFarmFloorsCount, CurrentFarmStandsCount, TotalSownSeedsCount,
              TotalGrownHarvestablesCount, TotalPlacedDecorationsCount, TotalPlacedFunctionalDecorationsCount)
