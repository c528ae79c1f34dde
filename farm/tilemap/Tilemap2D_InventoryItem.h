#pragma once

#include <cstdint>
#include <memory>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "farm/tilemap/SelectableItems.h"

namespace TesseraFramework::Tilemap2D {

class Tilemap2D_GO_Data;

// One entry of an inventory list that can be dragged onto the farm; the inventory's cells derive
// from it and say what a pick and a release of their draggable copy do.
class Tilemap2D_InventoryItem : public engine::MonoBehaviour {
public:
    engine::Ref<::DraggableItem> _draggableItem;
    engine::Ref<engine::ui::CanvasGroup> _draggableCanvasGroup;
    bool _isDiscovered = false;
    int32_t _itemCount = 0;

    ::DraggableItem* DraggableItem() const { return _draggableItem.get(); }
    bool IsDiscovered() const { return _isDiscovered; }
    void IsDiscovered(bool value) { _isDiscovered = value; }
    int32_t ItemCount() const { return _itemCount; }
    void ItemCount(int32_t value) { _itemCount = value; }

    virtual void Init(const std::shared_ptr<Tilemap2D_GO_Data>& data) = 0;
    virtual void UpdateItem() = 0;
    virtual void HandleOnSelectDraggableItem(::DraggableItem* item, engine::input::Finger* finger) = 0;
    virtual void HandleOnDeselectDraggableItem(::DraggableItem* item) = 0;

    // Shows (alpha 1) or hides (alpha 0) the draggable copy.
    void SetDraggableVisible(bool visible);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace TesseraFramework::Tilemap2D
