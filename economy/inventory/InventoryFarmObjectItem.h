#pragma once

#include <memory>

#include "engine/runtime/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "farm/tilemap/Tilemap2D_InventoryItem.h"

class BasicItemDisplay;
class FarmObjectData;
class InventoryDataController;
class InGameNotification;

// One cell of the inventory grid: the item's picture and owned amount, and the draggable copy
// the finger carries out onto the farm. A cell whose amount is 0 is dimmed and its copy cannot
// be picked.
class InventoryFarmObjectItem : public TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem {
public:
    engine::Ref<BasicItemDisplay> farmObjectDisplay;
    engine::Ref<engine::ui::Text> itemQuantityText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<InGameNotification> inGameNotification;

    const std::shared_ptr<FarmObjectData>& myFarmObjectData() const { return _myFarmObjectData; }
    void myFarmObjectData(std::shared_ptr<FarmObjectData> value) { _myFarmObjectData = std::move(value); }

    void Init(const std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_Data>& data) override;
    void UpdateItem() override;
    void UpdateUI();
    void CheckNotification();
    void AcceptMoveIfNecessary();
    void CleanImage();

    void HandleOnSelectDraggableItem(::DraggableItem* item, engine::input::Finger* finger) override;
    void HandleOnDeselectDraggableItem(::DraggableItem* item) override;

private:
    std::shared_ptr<FarmObjectData> _myFarmObjectData;
    InventoryDataController* inventoryController = nullptr;
};
