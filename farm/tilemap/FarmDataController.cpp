#include "farm/tilemap/FarmDataController.h"

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"

namespace {

engine::Ref<FarmDataController>& Shared() {
    static engine::Ref<FarmDataController> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<FarmDataController>(),
                                        [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

}  // namespace

FarmDataController* FarmDataController::Instance() {
    engine::Ref<FarmDataController>& shared = Shared();
    if (!shared) {
        engine::GameObject* holder = engine::GameObject::Create("FarmDataManager");
        holder->SetActive(false);
        FarmDataController* controller = holder->AddComponent<FarmDataController>();
        shared = controller;
        controller->LoadFarm();
        holder->SetActive(true);
        engine::Object::DontDestroyOnLoad(holder);
    }
    return shared.get();
}

PersistentVariable<FarmDataEntity>& FarmDataController::Handle() {
    if (!handle_) handle_.emplace(kVariableId, kCollection, kVariableName);
    return *handle_;
}

void FarmDataController::LoadFarm() {
    PersistentVariable<FarmDataEntity>& handle = Handle();
    // One parse of the stored farm: on a large farm each read costs as much as the rest of the
    // start-up's managers together.
    std::optional<FarmDataEntity> stored = handle.Value();
    if (!stored) {
        handle.SetValue(FarmDataEntity::DefaultFarm());
        stored = handle.Value();
    }
    // Without the variable in the definition asset (the save store has warned) the farm runs on
    // a starting farm rather than stop.
    live_ = stored ? std::move(*stored) : FarmDataEntity::DefaultFarm();
    if (!editWatch_)
        editWatch_.emplace(std::vector<engine::Guid>{engine::Guid::Parse(kVariableId)}, [this] {
            if (std::optional<FarmDataEntity> edited = Handle().Value()) live_ = std::move(*edited);
            OnUpdateFarmData.Invoke();
        });
    CompleteLoading();
}

FarmDataEntity& FarmDataController::MyFarmData() {
    if (!live_) live_ = FarmDataEntity::DefaultFarm();
    return *live_;
}

void FarmDataController::Sync() {
    DuvorOvudoreva::SaveManager::SetPersistentVariable(kCollection, kVariableName, MyFarmData());
    OnUpdateFarmData.Invoke();
}
