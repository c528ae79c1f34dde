#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "farm/tilemap/DraggablesContainerUI.h"

class FarmObjectData;
class InventoryFarmObjectItem;

// The inventory's grid: the cells of the page shown, taken from the pool "FarmObject_ItemUI".
// Each listed cell's draggable copy reports its pick and release to the grid, which tells the
// window when the copy leaves the grid's area and when it is let go.
class InventoryFarmObjectsContainer : public DraggablesContainerUI {
public:
    std::string farmObjectItemPoolKey = "FarmObject_ItemUI";
    engine::Ref<engine::Transform> containerTransform;
    std::vector<engine::Ref<InventoryFarmObjectItem>> spawnedFarmObjectList;

    // Made on first use, switched off and kept across scene loads; nothing reads it.
    static InventoryFarmObjectsContainer* Instance();

    void OnInventoryUpdate();
    void OnProductsUpdate(FarmObjectData* farmObject);

protected:
    void Start() override;
    void OnDestroy() override;
    void UpdatePage(const ItemPage& pageItems) override;
    void ClearPages() override;

private:
    void Listen(InventoryFarmObjectItem* cell, bool listen);
};
