/*
 * Tracks how many products are stored and the saved level that sets how many fit. Start restores
 * the level, then Initialize runs at once or when the inventory signals that it has loaded; after
 * that a products update leads to a recount. Level changes and recounts are announced through
 * separate events, so an upgrade alone does not recount.
 */
#include "economy/storage/StorageManager.h"

#include <algorithm>

#include "core/save/SaveManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Ref.h"

namespace {

// The lambda that registers the reset runs once, on the first call; later calls only return the
// reference.
engine::Ref<StorageManager>& Shared() {
    static engine::Ref<StorageManager> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<StorageManager>(),
                                        [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

using DuvorOvudoreva::SaveManager;

}  // namespace

StorageManager* StorageManager::instance() { return Shared().get(); }

void StorageManager::Awake() { Shared() = this; }

// The floor of 1 also keeps the bounds of the clamp in Start in order, since a clamp with its
// upper bound below 1 would be undefined.
int32_t StorageManager::MaxLevel() const { return storageData ? std::max(1, storageData->maxLevel) : 1; }

// With a maxLevel of 5, a saved 9 loads as 5 and a saved 0 as 1.
void StorageManager::Start() {
    // The level is saved: an upgrade is bought with saved coins and must outlive the run.
    currentLevel = std::clamp(SaveManager::GetPersistentVariable<int32_t>(kLevelCollection, kLevelName, 1), 1,
                              MaxLevel());
    InventoryDataController* inventory = InventoryDataController::Instance();
    if (inventory->FinishedLoading()) {
        Initialize();
    } else {
        inventory->FinishLoading += engine::Delegate<void()>::Bind<&StorageManager::Initialize>(this);
    }
}

void StorageManager::Initialize() {
    UpdateCapacity();
    InventoryDataController* inventory = InventoryDataController::Instance();
    inventory->OnProductsUpdate +=
        engine::Delegate<void(FarmObjectData*)>::Bind<&StorageManager::HandleProductsUpdate>(this);
    inventory_ = inventory;
    CompleteLoading();
}

void StorageManager::OnDestroy() {
    // Only the controller we listened to; asking for Instance here could make a new one.
    if (InventoryDataController* inventory = inventory_.get())
        inventory->OnProductsUpdate -=
            engine::Delegate<void(FarmObjectData*)>::Bind<&StorageManager::HandleProductsUpdate>(this);
}

int32_t StorageManager::GetCurrentMaxCapacity() const {
    return storageData ? storageData->GetCurrentCapacity(currentLevel) : 0;
}

int32_t StorageManager::GetCurrentUpdateCost() const {
    return storageData ? storageData->GetCurrentCost(currentLevel) : 0;
}

// Asks for room for one more unit: with a capacity of 50, an amount of 49 passes and 50 does not.
bool StorageManager::CanAddProducts() const {
    return breakCapacityLimit || currentStorageAmount < GetCurrentMaxCapacity();
}

bool StorageManager::CanUpgrade() const { return currentLevel < MaxLevel(); }

// Takes no coins and tests no price; the caller has to settle the payment first.
void StorageManager::UpgradeStorage() {
    currentLevel = std::min(currentLevel + 1, MaxLevel());
    SaveManager::SetPersistentVariable(kLevelCollection, kLevelName, currentLevel);
    StorageUpdate.Invoke();
}

// Recounts the whole list instead of adjusting the old figure, so a missed update cannot leave a
// lasting error.
void StorageManager::UpdateCapacity() {
    currentStorageAmount = static_cast<int32_t>(
        InventoryDataController::Instance()->MyInventoryData().InventoryProductList.size());
    CurrentCapacityUpdate.Invoke();
}

// Returns a fraction, not a percentage: 30 units of 40 give 0.75. It passes 1 when the amount
// exceeds the capacity.
float StorageManager::GetStorageCapacityPercentage() const {
    const int32_t capacity = GetCurrentMaxCapacity();
    return capacity == 0 ? 0.0f : static_cast<float>(currentStorageAmount) / static_cast<float>(capacity);
}
