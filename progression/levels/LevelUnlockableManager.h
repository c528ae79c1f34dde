#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/records/SaleStandData.h"
#include "core/util/ManagerBase.h"
#include "engine/base/Event.h"
#include "progression/levels/FarmLevelData.h"

// What the farm level has unlocked: seeds, decoration sets and their decorations, features and
// the number of farm areas that may be bought, with the level that unlocks each seed. Nothing of
// it is saved: every start rebuilds it from the level table and the saved level. A level-up
// unlocks the new rows, grants their item rewards into the inventory and marks what is new with
// badges.
class LevelUnlockableManager : public ManagerBase {
public:
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    // Created on first use on an object "LevelUnlockablesManager" kept across scene loads; built
    // as soon as the level manager has loaded.
    static LevelUnlockableManager* Instance();

    // After the build at start and after each level-up.
    engine::Event<void()> OnFinishUnlockingItems;

    // The live lists, in unlock order; readers see later unlocks.
    const List<HarvestableData>& UnlockedHarvestables() const { return _unlockedHarvestables; }
    const List<FeatureData>& UnlockedFeatures() const { return _unlockedFeatures; }
    const List<SaleStandData>& UnlockedStands() const { return _unlockedStands; }
    const List<FloorData>& UnlockedFloors() const { return _unlockedFloors; }
    const List<FenceData>& UnlockedFences() const { return _unlockedFences; }
    const List<SetData>& UnlockedSets() const { return _unlockedSets; }
    // Set by set; a decoration in two unlocked sets is listed twice.
    const List<DecorationData>& UnlockedDecorations() const { return _unlockedDecorations; }
    int32_t UnlockedFarmingAreas() const { return _unlockedFarmingAreas; }
    const List<HarvestableData>& LockedHarvestables() const { return _lockedHarvestables; }
    const List<FeatureData>& LockedFeatures() const { return _lockedFeatures; }
    const List<SetData>& LockedSets() const { return _lockedSets; }
    const List<SaleStandData>& LockedStands() const { return _lockedStands; }
    const List<FloorData>& LockedFloors() const { return _lockedFloors; }
    const List<FenceData>& LockedFences() const { return _lockedFences; }

    void UnlockedHarvestables(List<HarvestableData> value) { _unlockedHarvestables = std::move(value); }
    void UnlockedFeatures(List<FeatureData> value) { _unlockedFeatures = std::move(value); }
    void UnlockedStands(List<SaleStandData> value) { _unlockedStands = std::move(value); }
    void UnlockedFloors(List<FloorData> value) { _unlockedFloors = std::move(value); }
    void UnlockedFences(List<FenceData> value) { _unlockedFences = std::move(value); }
    void UnlockedSets(List<SetData> value) { _unlockedSets = std::move(value); }
    void UnlockedDecorations(List<DecorationData> value) { _unlockedDecorations = std::move(value); }
    void UnlockedFarmingAreas(int32_t value) { _unlockedFarmingAreas = value; }
    void LockedHarvestables(List<HarvestableData> value) { _lockedHarvestables = std::move(value); }
    void LockedFeatures(List<FeatureData> value) { _lockedFeatures = std::move(value); }
    void LockedSets(List<SetData> value) { _lockedSets = std::move(value); }
    void LockedStands(List<SaleStandData> value) { _lockedStands = std::move(value); }
    void LockedFloors(List<FloorData> value) { _lockedFloors = std::move(value); }
    void LockedFences(List<FenceData> value) { _lockedFences = std::move(value); }

    // Ids are compared exactly.
    bool IsHarvestableUnlocked(std::string_view harvestableID) const;
    bool IsFeatureUnlocked(std::string_view featureID) const;
    bool IsSetUnlocked(std::string_view setID) const;
    // Whether the stand is sold in the seed store yet: the level table's rows that give a stand
    // unlock it.
    bool IsStandUnlocked(std::string_view standId) const;
    // 0 for an id no row lists.
    int32_t GetHarvestableUnlockLevel(const std::string& harvestID) const;
    // The level of the first row that gives the stand; 0 for a stand no row gives.
    int32_t GetStandUnlockLevel(const std::string& standID) const;
    // Keyed by decoration id: the level of the first row whose sets hold it.
    int32_t GetSetUnlockLevel(const std::string& setID) const;

    // Unlocks the row of that level (0 or less: the first row). Levelling up also grants the
    // row's item rewards and records badges.
    void UnlockLevelItems(int32_t level, bool isLevelingUp);
    void UnlockLevelItems(const FarmLevelObject& level, bool isLevelingUp);
    // Adds the row's seeds, features and sets to the locked lists and records their levels.
    void SetLockedLevelItems(const FarmLevelObject& level);

    static constexpr const char* kRewardNotHandledPrefix = "Reward of type: ";
    static constexpr const char* kRewardNotHandledSuffix = " is currently not handled";

private:
    void WaitFarmLevelManager();
    void Initialize();
    void OnFarmLevelUp();
    const FarmLevelObject& GetLevelData(int32_t level) const;
    void GrantRewards(const LevelUnlocks& unlocks);
    static List<DecorationData> UnlockedDecorationsInSet(const SetData& set);
    void AddHarvestableUnlockLevel(const HarvestableData& harvestable, int32_t level);
    void AddSetUnlockableLevel(const DecorationData& decoration, int32_t level);

    List<HarvestableData> _unlockedHarvestables;
    List<FeatureData> _unlockedFeatures;
    List<SaleStandData> _unlockedStands;
    List<FloorData> _unlockedFloors;
    List<FenceData> _unlockedFences;
    List<SetData> _unlockedSets;
    List<DecorationData> _unlockedDecorations;
    int32_t _unlockedFarmingAreas = 0;
    List<HarvestableData> _lockedHarvestables;
    List<FeatureData> _lockedFeatures;
    List<SetData> _lockedSets;
    List<SaleStandData> _lockedStands;
    List<FloorData> _lockedFloors;
    List<FenceData> _lockedFences;
    std::unordered_map<std::string, int32_t> harvestLevelsByID;
    std::unordered_map<std::string, int32_t> standLevelsByID;
    std::unordered_map<std::string, int32_t> decorationsLevelsSetByID;

    // The highest level whose row has been unlocked in this run: a level-up unlocks every row
    // above it up to the new level, each once.
    int32_t unlockedUpToLevel_ = 0;
};
