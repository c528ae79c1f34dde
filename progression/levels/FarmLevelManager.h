#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/save/EditedVariableWatch.h"
#include "core/save/PersistentVariable.h"
#include "core/util/ManagerBase.h"
#include "engine/base/Event.h"
#include "progression/levels/FarmLevel.h"
#include "progression/levels/FarmLevelData.h"

// The farm level: the level table, the saved level record and the one way experience changes.
// Listeners do the rest: the unlock catalogue unlocks and grants what a level brings, the level
// badge animates the bar.
class FarmLevelManager : public ManagerBase {
public:
    using OnLevelChanged = engine::Event<void()>;

    static constexpr const char* LEVELUP_EVENT_NAME = "Unlocked_Level";
    static constexpr const char* LEVEL_PARAMETER_NAME = "level";
    static constexpr const char* kFarmLevelId = "c1079cbf-7f9d-4361-b2d4-b62f5c1ab35c";
    static constexpr const char* kCollection = "Farm";
    static constexpr const char* kVariable = "FarmLevel";

    // Created on first use on an object "FarmLevelManager" kept across scene loads; the table and
    // the saved record are read at once. A missing or empty level table is a set-up error the
    // game cannot start past (InvalidOperationException).
    static FarmLevelManager* Instance();

    std::shared_ptr<FarmLevelData> farmLevels;
    // Once per accepted gain that reaches the end of the current level, however many levels it
    // crosses; the record already holds the new level.
    OnLevelChanged LevelUp;
    // After every accepted gain, after LevelUp.
    OnLevelChanged OnExperienceAdded;

    void Initialize();

    // The saved record; a new one {1, 0, -1, 0} is stored first when there is none.
    FarmLevel savedFarmLevelData();
    void SetSavedFarmLevelData(const FarmLevel& value);

    // Gains at the maximum are ignored. A gain that crosses several levels moves straight to the
    // row holding the new total, with one level-up and one level event. A negative gain is
    // refused (ArgumentOutOfRangeException) and changes nothing.
    void AddExperiencePoints(int32_t experiencePoints);

    int32_t GetCurrentLevel() const { return currentFarmLevelData.currentLevel; }
    int32_t GetCurrentLevelPoints() const { return currentFarmLevelData.currentLevelPoints; }
    const FarmLevel& CurrentFarmLevelData() const { return currentFarmLevelData; }

    // The first row of that level; the first row of the table when none has it.
    const FarmLevelObject& GetFarmLevelObject(int32_t farmLevel) const;
    const FarmLevelObject& GetCurrentLevelObject() const { return GetFarmLevelObject(GetCurrentLevel()); }
    int32_t GetMaxPossiblePoints() const;
    const FarmLevelObject& GetFarmLevelByCurrentExperience() const;
    bool HasReachedMaxLevel() const { return GetCurrentLevelPoints() >= GetMaxPossiblePoints(); }
    float GetFarmLevelPercent() const;
    // (gained in this level, size of this level); the size is next itself when the level has no
    // span.
    std::pair<int32_t, int32_t> GetFarmLevelPoints() const;

private:
    void SendLevelUnlocked(int32_t level);
    PersistentVariable<FarmLevel>& SavedVariable();

    FarmLevel currentFarmLevelData;
    std::optional<PersistentVariable<FarmLevel>> savedVariable_;
    std::optional<EditedVariableWatch> editWatch_;
};
