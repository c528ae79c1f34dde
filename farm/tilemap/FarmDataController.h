#pragma once

#include <optional>

#include "core/save/EditedVariableWatch.h"
#include "core/save/PersistentVariable.h"
#include "core/util/ManagerBase.h"
#include "engine/base/Event.h"
#include "farm/tilemap/FarmDataEntity.h"

// Owns the farm record for the whole run: loads it once (a first run stores the starting farm),
// hands the live record to every writer and writes it back whole on Sync.
class FarmDataController : public ManagerBase {
public:
    static constexpr const char* kVariableId = "f8ac0938-6590-49c2-a4f6-d4e06693473c";
    static constexpr const char* kCollection = "Farm";
    static constexpr const char* kVariableName = "FarmDataEntity";

    engine::Event<void()> OnUpdateFarmData;
    // Declared for listeners of older builds; loading is reported through FinishLoading.
    engine::Event<void()> OnFinishLoadingFarmData;

    static FarmDataController* Instance();

    // The live record; before a load, a starting farm that is held but not stored.
    FarmDataEntity& MyFarmData();

    // Writes the live record, then raises OnUpdateFarmData.
    void Sync();

private:
    void LoadFarm();
    PersistentVariable<FarmDataEntity>& Handle();

    std::optional<PersistentVariable<FarmDataEntity>> handle_;
    std::optional<FarmDataEntity> live_;
    std::optional<EditedVariableWatch> editWatch_;
};
