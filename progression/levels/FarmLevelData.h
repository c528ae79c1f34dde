#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/AssetReference_SO.h"
#include "core/records/FarmObjectData.h"
#include "core/records/FeatureData.h"
#include "core/records/HarvestableData.h"
#include "economy/stores/SetData.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/AssetReference.h"

// What one level unlocks and grants. Every list exists and may be empty; the text lists and
// path, name and level are authoring notes the game does not read.
struct LevelUnlocks {
    std::vector<engine::AssetLink<HarvestableData>> unlockableHarvestables;
    std::vector<engine::AssetLink<SetData>> unlockableSets;
    std::vector<engine::AssetLink<FeatureData>> unlockableFeatures;
    // One unit of each entry enters the inventory at the level-up.
    std::vector<engine::AssetLink<FarmObjectData>> farmobjectRewards;
    std::string path;
    std::string name;
    int32_t level = 0;
    // Farm areas this level adds to the number that may be bought.
    int32_t unlockedFarmingAreas = 0;
    // Shown as a card by the level-up window; no level-up credits coins or gems.
    int32_t coinsReward = 0;
    int32_t gemsReward = 0;
    std::vector<std::string> unlockedSets;
    std::vector<std::string> unlockedHarvestables;
    std::vector<std::string> unlockedFeatures;
    std::vector<std::string> farmObjectRewards;

    const std::string& Path() const { return path; }
    const std::string& Name() const { return name; }
    int32_t Level() const { return level; }
    int32_t UnlockedFarmingAreas() const { return unlockedFarmingAreas; }
    int32_t CoinsReward() const { return coinsReward; }
    int32_t GemsReward() const { return gemsReward; }
    const std::vector<std::string>& UnlockedSets() const { return unlockedSets; }
    const std::vector<std::string>& UnlockedHarvestables() const { return unlockedHarvestables; }
    const std::vector<std::string>& UnlockedFeatures() const { return unlockedFeatures; }
    const std::vector<std::string>& FarmObjectRewards() const { return farmObjectRewards; }
};
ENGINE_RECORD(LevelUnlocks, unlockableHarvestables, unlockableSets, unlockableFeatures, farmobjectRewards,
              path, name, level, unlockedFarmingAreas, coinsReward, gemsReward, unlockedSets,
              unlockedHarvestables, unlockedFeatures, farmObjectRewards)

// One row of the level table: the level ends when the cumulative experience reaches
// requiredNextLevelPoints.
struct FarmLevelObject {
    std::string levelName;
    int32_t level = 0;
    int32_t requiredNextLevelPoints = 0;
    engine::AssetReferenceSprite levelIcon;
    LevelUnlocks unlockablesData;
};
ENGINE_RECORD(FarmLevelObject, levelName, level, requiredNextLevelPoints, levelIcon, unlockablesData)

// The level table. Rows are in ascending order of requiredNextLevelPoints and the row at
// position i is level i + 1; the last row's end is the most experience that counts.
class FarmLevelData : public AssetReference_SO {
public:
    static constexpr const char* AssetName = "FarmLevelData";

    std::string _myID;
    std::vector<FarmLevelObject> farmLevels;

    const std::string& ID() const override { return _myID; }
    void ID(std::string value) override { _myID = std::move(value); }
};
ENGINE_RECORD_DERIVED(FarmLevelData, AssetReference_SO, _myID, farmLevels)
