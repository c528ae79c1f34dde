#pragma once

#include <string>
#include <vector>

#include "economy/widgets/ItemContainerUI.h"
#include "engine/base/Event.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"

class FarmObjectData;
class InventoryFarmObjectItem;

// The inventory's grid: the cells of the page shown, taken from the pool "FarmObject_ItemUI".
class InventoryFarmObjectsContainer : public ItemContainerUI {
public:
    std::string farmObjectItemPoolKey = "FarmObject_ItemUI";
    engine::Ref<engine::Transform> containerTransform;
    std::vector<engine::Ref<InventoryFarmObjectItem>> spawnedFarmObjectList;

    // The cell that left the grid under the finger, once per drag; the cell that was let go.
    engine::Event<void(InventoryFarmObjectItem*)> OnDraggableExitFromContainer;
    engine::Event<void(InventoryFarmObjectItem*)> OnDraggableItemDeselect;

    // Made on first use, switched off and kept across scene loads; nothing reads it.
    static InventoryFarmObjectsContainer* Instance();

    // Whether a cell is being dragged out now (the camera bounds ask).
    bool IsDragging() const { return dragging_; }
    void SetDragging(bool value) { dragging_ = value; }

    void OnInventoryUpdate();
    void OnProductsUpdate(FarmObjectData* farmObject);

protected:
    void Start() override;
    void OnDestroy() override;
    void UpdatePage(const ItemPage& pageItems) override;
    void ClearPages() override;

private:
    bool dragging_ = false;
};
