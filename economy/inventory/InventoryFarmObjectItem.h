#pragma once

#include <memory>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class BasicItemDisplay;
class FarmObjectData;
class InventoryDataController;
class InventoryFarmObjectsContainer;
namespace engine::input {
class Finger;
}
class InGameNotification;
namespace TesseraFramework::Tilemap2D {
class Tilemap2D_GO_Data;
}

// One cell of the inventory grid: the item's picture and owned amount. A cell whose amount is 0
// is dimmed and cannot be dragged out.
class InventoryFarmObjectItem : public engine::MonoBehaviour {
public:
    engine::Ref<BasicItemDisplay> farmObjectDisplay;
    engine::Ref<engine::ui::Text> itemQuantityText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<InGameNotification> inGameNotification;
    // The grid that listens to this cell's drag; set while the cell is listed.
    engine::Ref<InventoryFarmObjectsContainer> container;

    bool IsDiscovered = false;
    int32_t itemCount = 0;
    // Whether the cell may be dragged out now.
    bool canDrag = false;

    const std::shared_ptr<FarmObjectData>& myFarmObjectData() const { return _myFarmObjectData; }
    void myFarmObjectData(std::shared_ptr<FarmObjectData> value) { _myFarmObjectData = std::move(value); }

    virtual void Init(const std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_Data>& data);
    virtual void UpdateItem();
    void UpdateUI();
    void CheckNotification();
    void AcceptMoveIfNecessary();
    void CleanImage();

    // The drag layer's calls: the finger went down on the cell, the finger left the grid with
    // it, the finger was lifted.
    virtual void HandleOnSelectDraggableItem();
    // The finger that carries the cell out of the grid, when the drag layer has one.
    void HandleDragExit(engine::input::Finger* finger = nullptr);
    engine::input::Finger* DragFinger() const { return dragFinger_; }
    virtual void HandleOnDeselectDraggableItem();

private:
    std::shared_ptr<FarmObjectData> _myFarmObjectData;
    InventoryDataController* inventoryController = nullptr;
    engine::input::Finger* dragFinger_ = nullptr;
};
