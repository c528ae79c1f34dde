/*
 * Gathers the numbers a new farm starts from and the inputs of its price formulas in one asset.
 * Two kinds of value sit side by side: compile-time constants shared by the whole program, and
 * instance fields whose initialisers hold until a record supplies others. Each price has a getter
 * that works on the current farm's counts and a matching one that takes the count, so a price can
 * also be asked for a farm that does not exist. Lookups by harvest type are const but may fill a
 * private map.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/records/HarvestableConstants.h"
#include "core/records/HarvestableData.h"
#include "core/records/HarvestableTypeData.h"
#include "economy/inventory/FarmObjectInventorySaveData.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/AssetReference.h"
#include "engine/storage/ScriptableObject.h"
#include "farm/tilemap/PlotSaveData.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "farm/tilemap/TilemapUnlockableBlockSaveData.h"

// The balance asset (data "GameData"): the starting wallet, farm and inventory, the gem prices
// of skips, the ramps of the first harvests and sales, the harvest type multipliers and the price
// curves of areas and plots.
class GameData : public engine::ScriptableObject {
public:
    static constexpr const char* ASSET_PATH = "GameData";

    // These constants are fixed when the program is built and are not named in ENGINE_RECORD, so
    // changing one takes a rebuild, not an edit of the asset.
    static constexpr float harvestMinTime = 16.0f;
    static constexpr float standMinColdown = 20.0f;
    static constexpr float timeToAccelerateACrop = 20.0f;
    static constexpr int32_t defaultUnlockedFarmingAreas = 0;
    static constexpr int32_t defaultPlacedFurnitures = 0;
    static constexpr int32_t defaultPlacedPlots = 0;
    static constexpr int32_t defaultSownSeeds = 0;
    static constexpr int32_t defaultBoughtSeeds = 0;
    static constexpr int32_t defaultBoughtFurnis = 0;
    static constexpr int32_t defaultTimesHarvestedProducts = 0;
    static constexpr int32_t defaultTimesSoldProducts = 0;
    static constexpr int32_t defaultGrownHarvestables = 0;

    bool isUsingFirestore = false;
    int32_t defaultCoins = 0;
    int32_t defaultGems = 0;
    int32_t defaultFurniTickets = 0;
    // The 25 here and in the next two fields is only the value before a record is read; an asset
    // that names the field decides the real price.
    int32_t defaultGemsToSkipHarvestTime = 25;
    int32_t defaultGemsToSkipSalebox = 25;
    int32_t defaultGemsToDismissClient = 25;
    // The placed objects are held by shared_ptr, so copying one of these lists copies pointers,
    // not objects. Code that starts a farm from them and then changes an entry through the copied
    // pointer changes this asset too, unless it clones the entry first.
    std::vector<std::shared_ptr<PlotSaveData>> DefaultPlotsData;
    std::vector<std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>> DefaultHarvestablesData;
    std::vector<std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>> DefaultFlowersData;
    std::vector<std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>> DefaultTreesData;
    std::vector<std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>>
        DefaultFarmDecorationsData;
    std::vector<std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>> DefaultStandsData;
    std::vector<std::shared_ptr<TilemapUnlockableBlockSaveData>> DefaultBlocksData;
    int32_t harvestTimesTutorial = 20;
    int32_t soldTimesTutorial = 20;
    // Unlike the placed objects above, these entries are held by value: a copied list has entries
    // of its own.
    std::vector<FarmObjectInventorySaveData> DefaultInventoryCropSeedsData;
    std::vector<FarmObjectInventorySaveData> DefaultInventoryFarmDecorationsData;
    std::vector<FarmObjectInventorySaveData> DefaultInventoryFunctionalDecorationsData;
    std::vector<FarmObjectInventorySaveData> DefaultInventoryFlowersSeedsData;
    std::vector<FarmObjectInventorySaveData> DefaultInventoryTreesSeedsData;
    // One entry per stored product unit.
    std::vector<engine::AssetLink<HarvestableData>> DefaultInventoryProductsData;
    std::vector<HarvestableTypeData> harvestablesTypeData;
    // Costs are whole numbers while the growth rate is a float, so a price has to be brought back
    // to int32_t. Both limits, 100000 and 10000, lie far below 16777216, up to which a 32-bit
    // float holds every whole number exactly, so a limit loses nothing when it is compared as a
    // float.
    int32_t newAreaCostBase = 30;
    float newAreaGrowthRate = 1.2f;
    int32_t newAreaCostLimit = 100000;
    int32_t newPlotCostBase = 5;
    float newPlotGrowthRate = 1.05f;
    float recyclePlotMod = 0.35f;
    int32_t newPlotCostLimit = 10000;
    // The avatar styles every player owns from the start, by partStyleName.
    std::vector<std::string> defaultHairs;
    std::vector<std::string> defaultHairColors;
    std::vector<std::string> defaultClothes;
    std::vector<std::string> defaultAccesories;

    // The prices for the current farm record's counts.
    int32_t GetNewAreaPrice() const;
    int32_t GetNewPlotPrice() const;
    int32_t GetRecyclePlotPrice() const;
    // The same for given counts (unlocked areas, plots), in 32-bit float arithmetic.
    int32_t AreaPriceFor(int32_t unlockedAreas) const;
    // The float width matters for the result: 1.05f is not exactly 1.05, and the same formula in
    // double can land on the other side of a whole number and give another price.
    int32_t PlotPriceFor(int32_t plots) const;
    int32_t RecyclePriceFor(int32_t plots) const;

    // The record of the type; a type without one is logged and answers a fresh default record.
    HarvestableTypeData GetHarvestableTypeData(HarvestableConstants::HarvestType type) const;

private:
    // Mutable so that the const lookup can fill it. It is derived from harvestablesTypeData, so it
    // stays out of ENGINE_RECORD.
    mutable std::map<HarvestableConstants::HarvestType, HarvestableTypeData> typeDataByType_;
    // An empty map cannot tell "not built yet" from "built from an empty list"; the flag can.
    mutable bool typeDataBuilt_ = false;
};
// A new instance field has to be added to this list as well to be part of the record. The
// constants and the two cache members are left out on purpose.
ENGINE_RECORD(GameData, isUsingFirestore, defaultCoins, defaultGems, defaultFurniTickets,
              defaultGemsToSkipHarvestTime, defaultGemsToSkipSalebox, defaultGemsToDismissClient,
              DefaultPlotsData, DefaultHarvestablesData, DefaultFlowersData, DefaultTreesData,
              DefaultFarmDecorationsData, DefaultStandsData, DefaultBlocksData, harvestTimesTutorial,
              soldTimesTutorial, DefaultInventoryCropSeedsData, DefaultInventoryFarmDecorationsData,
              DefaultInventoryFunctionalDecorationsData, DefaultInventoryFlowersSeedsData,
              DefaultInventoryTreesSeedsData, DefaultInventoryProductsData, harvestablesTypeData,
              newAreaCostBase, newAreaGrowthRate, newAreaCostLimit, newPlotCostBase, newPlotGrowthRate,
              recyclePlotMod, newPlotCostLimit, defaultHairs, defaultHairColors, defaultClothes,
              defaultAccesories)
