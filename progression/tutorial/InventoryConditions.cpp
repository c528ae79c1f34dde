/*
 * Supplies the counts and event subscriptions for conditions on the inventory record, the storage
 * and the inventory window's filter. Values are read from the owning controller, manager or window
 * at each evaluation, so no copy is kept here. AddListeners attaches a handler to an event of that
 * same owner, and RemoveListeners detaches it.
 */
#include "progression/tutorial/InventoryConditions.h"

#include <string>

#include "core/util/StringExtentions.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/storage/StorageManager.h"
#include "engine/base/Debug.h"
#include "presentation/windows/MenuController.h"

namespace {
InventoryUI* InventoryWindow() {
    TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
    // The cast also gives null when the registered window has another type, so callers need a
    // single null check.
    return menus != nullptr ? dynamic_cast<InventoryUI*>(menus->GetWindowByID("Inventory")) : nullptr;
}
}  // namespace

InventoryDataEntity& InventoryDataCountCondition::Inventory() {
    // The controller must exist by the time a count is read; there is no fallback value.
    return InventoryDataController::Instance()->MyInventoryData();
}

void InventoryDataCountCondition::AddListeners() {
    InventoryDataController::Instance()->OnUpdateInventoryData += WatchedEventHandler();
}

void InventoryDataCountCondition::RemoveListeners() {
    // Removal accepts a controller that is already gone, since there is then nothing left to
    // detach from.
    if (InventoryDataController* inventory = InventoryDataController::Instance())
        inventory->OnUpdateInventoryData -= WatchedEventHandler();
}

InventoryDataEntity& ProductsCountCondition::Inventory() {
    return InventoryDataController::Instance()->MyInventoryData();
}

void ProductsCountCondition::AddListeners() {
    // The event carries a FarmObjectData pointer, so it is bound to an adapter that drops the
    // argument and re-evaluates.
    InventoryDataController::Instance()->OnProductsUpdate +=
        engine::Delegate<void(FarmObjectData*)>::Bind<&ProductsCountCondition::OnProductsUpdate>(this);
}

void ProductsCountCondition::RemoveListeners() {
    // Removal has to bind the same method and instance as the subscription did in order to match
    // it.
    if (InventoryDataController* inventory = InventoryDataController::Instance())
        inventory->OnProductsUpdate -=
            engine::Delegate<void(FarmObjectData*)>::Bind<&ProductsCountCondition::OnProductsUpdate>(this);
}

void HaveBoughtXSeeds_Condition::AddListeners() {
    engine::Debug::Log(StringExtentions::SetColor("Add Listeners to: " + name(), Colors::cyan), this);
    // The base does the actual subscribing, and the inherited RemoveListeners undoes it; this
    // override adds just the log line.
    InventoryDataCountCondition::AddListeners();
}

int32_t HaveReachedSoldXTimes_Condition::Count() {
    const int32_t sold = Inventory().TimesSoldProducts;
    if (logEnabled)
        engine::Debug::Log("HASREACHEDSOLDPRODUCTS, currentSold: " + std::to_string(sold) +
                               ", Necessary sold products: " + std::to_string(reachedTimesSoldProducts),
                           this);
    return sold;
}

int32_t HasReachedXProductsInventory::Count() {
    StorageManager* storage = StorageManager::instance();
    // A missing storage counts as 0 products, so a positive target stays unmet.
    return storage != nullptr ? storage->CurrentStorage() : 0;
}

void HasReachedXProductsInventory::AddListeners() {
    if (StorageManager* storage = StorageManager::instance())
        storage->CurrentCapacityUpdate += WatchedEventHandler();
}

void HasReachedXProductsInventory::RemoveListeners() {
    if (StorageManager* storage = StorageManager::instance())
        storage->CurrentCapacityUpdate -= WatchedEventHandler();
}

bool IsInventoryType::_getResult() {
    InventoryUI* window = InventoryWindow();
    // The null test comes first, so without a window the result is false even for the default
    // inventoryType.
    return window != nullptr && window->CurrentFilter() == inventoryType;
}

void IsInventoryType::AddListeners() {
    if (InventoryUI* window = InventoryWindow()) window->OnUpdateInventoryFilter += WatchedEventHandler();
}

void IsInventoryType::RemoveListeners() {
    if (InventoryUI* window = InventoryWindow()) window->OnUpdateInventoryFilter -= WatchedEventHandler();
}
