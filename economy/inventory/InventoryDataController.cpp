/*
 * Holds the farm inventory in memory and moves it to and from the save store. Instance creates and
 * loads the controller; callers then change the record from MyInventoryData and call Sync to store
 * it. The edit watch takes over a changed stored value and raises both events. Syncs asked for
 * while a products event runs wait for the outermost event to end.
 */
#include "economy/inventory/InventoryDataController.h"

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"

namespace {

engine::Ref<InventoryDataController>& Shared() {
    static engine::Ref<InventoryDataController> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<InventoryDataController>(),
                                        [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

}  // namespace

InventoryDataController* InventoryDataController::Instance() {
    engine::Ref<InventoryDataController>& shared = Shared();
    if (!shared) {
        engine::GameObject* holder = engine::GameObject::Create("InventoryDataManager");
        // The holder is inactive while the component is added and loaded, and is activated only
        // once the record is in place.
        holder->SetActive(false);
        engine::Object::DontDestroyOnLoad(holder);
        InventoryDataController* controller = holder->AddComponent<InventoryDataController>();
        // Shared before the load, so a call to Instance made during it gets this controller
        // instead of creating a second one.
        shared = controller;
        controller->LoadMyInventoryData();
        holder->SetActive(true);
    }
    return shared.get();
}

PersistentVariable<InventoryDataEntity>& InventoryDataController::Handle() {
    if (!handle_) handle_.emplace(kVariableId, kCollection, kVariableName);
    return *handle_;
}

void InventoryDataController::LoadMyInventoryData() {
    live_ = savedInventoryData();
    // Units of products the catalogue no longer has are dropped here (logged); the rest stay.
    live_->ResolveProducts();
    if (!editWatch_)
        editWatch_.emplace(std::vector<engine::Guid>{engine::Guid::Parse(kVariableId)}, [this] {
            // Without a readable value the live record stays as it is, but both events are still
            // raised.
            if (std::optional<InventoryDataEntity> edited = Handle().Value()) {
                live_ = std::move(*edited);
                live_->ResolveProducts();
            }
            OnUpdateInventoryData.Invoke();
            SendProductsUpdateEvent(nullptr);
        });
    CompleteLoading();
}

InventoryDataEntity& InventoryDataController::MyInventoryData() {
    if (!live_) live_ = InventoryDataEntity::DefaultInventory();
    return *live_;
}

InventoryDataEntity InventoryDataController::savedInventoryData() {
    PersistentVariable<InventoryDataEntity>& handle = Handle();
    std::optional<InventoryDataEntity> stored = handle.Value();
    if (!stored) {
        savedInventoryData(InventoryDataEntity::DefaultInventory());
        // Read back rather than assumed, so a write the store did not take shows up as empty
        // below.
        stored = handle.Value();
    }
    if (!stored) {
        // The definition asset lacks the variable (the save store has warned): run on a
        // starting inventory rather than stop.
        return InventoryDataEntity::DefaultInventory();
    }
    return std::move(*stored);
}

void InventoryDataController::savedInventoryData(const InventoryDataEntity& record) {
    DuvorOvudoreva::SaveManager::SetPersistentVariable(kCollection, kVariableName, record);
}

void InventoryDataController::Sync() {
    if (raisingProducts_ > 0) {
        syncAsked_ = true;
        return;
    }
    _sync();
    OnUpdateInventoryData.Invoke();
}

void InventoryDataController::SendProductsUpdateEvent(FarmObjectData* farmObject) {
    auto finish = [this] {
        // Only the outermost event stores: with one event raised inside another the count goes
        // from 2 to 1, which returns, and then to 0, which syncs.
        if (--raisingProducts_ > 0 || !syncAsked_) return;
        // Cleared first, because a handler of the event Sync raises may start a new products
        // event, which must not find the old request.
        syncAsked_ = false;
        Sync();
    };
    ++raisingProducts_;
    try {
        OnProductsUpdate.Invoke(farmObject);
    } catch (...) {
        // What the handlers before the failing one showed is stored all the same.
        finish();
        throw;
    }
    finish();
}

void InventoryDataController::_sync() { savedInventoryData(MyInventoryData()); }
