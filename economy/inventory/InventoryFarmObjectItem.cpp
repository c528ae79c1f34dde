#include "economy/inventory/InventoryFarmObjectItem.h"

#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryFarmHooks.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/widgets/BasicItemDisplay.h"
#include "farm/objects/FarmObjectData.h"
#include "presentation/windows/InGameNotification.h"
#include "presentation/windows/InGameNotificationsManager.h"

void InventoryFarmObjectItem::Init(
    const std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_Data>& data) {
    if (inventoryController == nullptr) inventoryController = InventoryDataController::Instance();
    _myFarmObjectData = std::dynamic_pointer_cast<FarmObjectData>(data);
    UpdateItem();
}

void InventoryFarmObjectItem::UpdateItem() {
    if (!_myFarmObjectData) return;
    InventoryDataEntity& inventory = inventoryController->MyInventoryData();
    const std::string& id = _myFarmObjectData->ID();
    switch (_myFarmObjectData->DataType()) {
        case FarmObjectDataType::Harvestable:
            IsDiscovered = inventory.IsSeedCropDiscovered(id);
            break;
        case FarmObjectDataType::Flower:
            IsDiscovered = inventory.IsSeedFlowerDiscoverd(id);
            break;
        case FarmObjectDataType::Tree:
            IsDiscovered = inventory.IsSeedTreeDiscoverd(id);
            break;
        case FarmObjectDataType::Decoration:
        case FarmObjectDataType::Fence:
        case FarmObjectDataType::Floor:
            IsDiscovered = inventory.IsDecorationDiscovered(id);
            break;
        case FarmObjectDataType::SaleStand:
            IsDiscovered = inventory.IsFunctionalDecorationDiscovered(id);
            break;
        default:
            break;
    }
    if (inGameNotification) inGameNotification->SetNotificationID(id);
    UpdateUI();
}

void InventoryFarmObjectItem::UpdateUI() {
    if (!_myFarmObjectData) return;
    InventoryDataEntity& inventory = inventoryController->MyInventoryData();
    const std::string& id = _myFarmObjectData->ID();
    int32_t amount = 0;
    switch (_myFarmObjectData->DataType()) {
        case FarmObjectDataType::Decoration:
        case FarmObjectDataType::Floor:
        case FarmObjectDataType::Fence:
            amount = inventory.GetDecorationAmount(id);
            break;
        case FarmObjectDataType::SaleStand:
            amount = inventory.GetFunctionalDecorationAmount(id);
            break;
        case FarmObjectDataType::Flower:
            amount = inventory.GetFlowersAmount(id);
            break;
        case FarmObjectDataType::Harvestable:
            amount = inventory.GetSeedCropsAmount(id);
            break;
        case FarmObjectDataType::Tree:
            amount = inventory.GetTreesAmount(id);
            break;
        default:
            amount = 0;
            break;
    }
    itemCount = amount;
    if (amount <= 0) CheckNotification();
    if (itemQuantityText) itemQuantityText->SetText(std::to_string(amount));
    if (canvasGroup) canvasGroup->SetAlpha(amount <= 0 ? 0.5f : 1.0f);
    canDrag = amount > 0;
    if (farmObjectDisplay) farmObjectDisplay->SetupAsFarmItem(_myFarmObjectData);
}

void InventoryFarmObjectItem::CheckNotification() {
    if (!_myFarmObjectData) return;
    auto* badges = InGameNotificationsManager::Instance();
    if (badges != nullptr && badges->ExistNotification(_myFarmObjectData->ID())) {
        badges->DeleteNotification(_myFarmObjectData->ID());
        badges->Sync();
    }
}

void InventoryFarmObjectItem::AcceptMoveIfNecessary() {
    InventoryFarmHooks::Call(InventoryFarmHooks::AcceptMoveIfSelected);
    InventoryFarmHooks::Call(InventoryFarmHooks::StopPlacingUIIfShowing);
}

void InventoryFarmObjectItem::CleanImage() { _myFarmObjectData.reset(); }

void InventoryFarmObjectItem::HandleOnSelectDraggableItem() {
    CheckNotification();
    AcceptMoveIfNecessary();
}

void InventoryFarmObjectItem::HandleDragExit(engine::input::Finger* finger) {
    // A cell of nothing owned never leaves the grid.
    if (!canDrag || !container) return;
    dragFinger_ = finger;
    container->OnDraggableExitFromContainer.Invoke(this);
}

void InventoryFarmObjectItem::HandleOnDeselectDraggableItem() {
    if (container) container->OnDraggableItemDeselect.Invoke(this);
}
