/*
 * Turns one farm object definition into an inventory cell and keeps the cell in step with the
 * saved inventory. Init stores the definition and runs UpdateItem, which settles whether the item
 * is discovered and then hands over to UpdateUI for the owned amount. Both pick the inventory list
 * by the definition's data type, so a type must be handled in each switch to show properly.
 * Picking up the draggable copy clears the item's badge and closes any placement still in progress
 * on the farm.
 */
#include "economy/inventory/InventoryFarmObjectItem.h"

#include "core/records/FarmObjectData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/widgets/BasicItemDisplay.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/windows/InGameNotification.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "presentation/windows/MenuController.h"

// Must run before the other updates, since it is what fetches the inventory controller they use.
// Data that is not a FarmObjectData casts to null, and UpdateItem then returns at once, leaving
// the widgets as they were.
void InventoryFarmObjectItem::Init(
    const std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_Data>& data) {
    if (inventoryController == nullptr) inventoryController = InventoryDataController::Instance();
    _myFarmObjectData = std::dynamic_pointer_cast<FarmObjectData>(data);
    UpdateItem();
}

// Discovered means that the list has an entry for the id, whatever its quantity. An item used up
// to 0 can therefore still be discovered while UpdateUI dims it.
void InventoryFarmObjectItem::UpdateItem() {
    if (!_myFarmObjectData) return;
    InventoryDataEntity& inventory = inventoryController->MyInventoryData();
    const std::string& id = _myFarmObjectData->ID();
    bool discovered = false;
    switch (_myFarmObjectData->DataType()) {
        case FarmObjectDataType::Harvestable:
            discovered = inventory.IsSeedCropDiscovered(id);
            break;
        case FarmObjectDataType::Flower:
            discovered = inventory.IsSeedFlowerDiscoverd(id);
            break;
        case FarmObjectDataType::Tree:
            discovered = inventory.IsSeedTreeDiscoverd(id);
            break;
        // Fences and floors have no list of their own; they are stored and counted with the
        // decorations.
        case FarmObjectDataType::Decoration:
        case FarmObjectDataType::Fence:
        case FarmObjectDataType::Floor:
            discovered = inventory.IsDecorationDiscovered(id);
            break;
        case FarmObjectDataType::SaleStand:
            discovered = inventory.IsFunctionalDecorationDiscovered(id);
            break;
        default:
            break;
    }
    IsDiscovered(discovered);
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
    ItemCount(amount);
    // A badge would point at something the player no longer owns, so it goes once the amount
    // reaches 0.
    if (amount <= 0) CheckNotification();
    if (itemQuantityText) itemQuantityText->SetText(std::to_string(amount));
    // With 3 owned the cell is opaque and its copy can be dragged; with 0, or a negative count,
    // alpha is 0.5 and dragging is off.
    if (canvasGroup) canvasGroup->SetAlpha(amount <= 0 ? 0.5f : 1.0f);
    // The leading :: is needed because the member function DraggableItem hides the type of the
    // same name here.
    if (::DraggableItem* copy = DraggableItem()) copy->CanBeDragged(amount > 0);
    if (farmObjectDisplay) farmObjectDisplay->SetupAsFarmItem(_myFarmObjectData);
}

// Deletes and syncs only when a badge for this id exists, so calling it repeatedly, as UpdateUI
// does for empty cells, costs no extra sync.
void InventoryFarmObjectItem::CheckNotification() {
    if (!_myFarmObjectData) return;
    auto* badges = InGameNotificationsManager::Instance();
    if (badges != nullptr && badges->ExistNotification(_myFarmObjectData->ID())) {
        badges->DeleteNotification(_myFarmObjectData->ID());
        badges->Sync();
    }
}

void InventoryFarmObjectItem::AcceptMoveIfNecessary() {
    FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
    if (farm != nullptr && farm->SelectedFarmObject() != nullptr) farm->AcceptMove();
    auto* menus = TesseraFramework::MenuController::Instance();
    if (menus->IsWindowShowing(RearrangeUI::WindowId))
        if (auto* rearrange = dynamic_cast<RearrangeUI*>(menus->GetWindowByID(RearrangeUI::WindowId)))
            rearrange->StopPlacingUI();
}

// Forgets the definition only. Text, alpha and picture stay as last drawn, and the updates do
// nothing until a new definition is set.
void InventoryFarmObjectItem::CleanImage() { _myFarmObjectData.reset(); }

void InventoryFarmObjectItem::HandleOnSelectDraggableItem(::DraggableItem* /*item*/,
                                                          engine::input::Finger* /*finger*/) {
    CheckNotification();
    AcceptMoveIfNecessary();
}

void InventoryFarmObjectItem::HandleOnDeselectDraggableItem(::DraggableItem* /*item*/) {}
