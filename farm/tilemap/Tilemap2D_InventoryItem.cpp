/*
 * Ties the item's two handlers to the select and deselect events of its draggable copy, from Start
 * until OnDestroy. The handlers are pure virtual, so each event ends up in the override of the
 * derived cell.
 */
#include "farm/tilemap/Tilemap2D_InventoryItem.h"

namespace TesseraFramework::Tilemap2D {

void Tilemap2D_InventoryItem::Start() {
    if (::DraggableItem* item = _draggableItem.get()) {
        item->OnSelectItem += engine::Delegate<void(::DraggableItem*, engine::input::Finger*)>::Bind<
            &Tilemap2D_InventoryItem::HandleOnSelectDraggableItem>(this);
        item->OnDeselectItem += engine::Delegate<void(
            ::DraggableItem*)>::Bind<&Tilemap2D_InventoryItem::HandleOnDeselectDraggableItem>(this);
    }
}

void Tilemap2D_InventoryItem::OnDestroy() {
    // Removal has to name the same handlers and object as Start did, so change both places
    // together.
    if (::DraggableItem* item = _draggableItem.get()) {
        item->OnSelectItem -= engine::Delegate<void(::DraggableItem*, engine::input::Finger*)>::Bind<
            &Tilemap2D_InventoryItem::HandleOnSelectDraggableItem>(this);
        item->OnDeselectItem -= engine::Delegate<void(
            ::DraggableItem*)>::Bind<&Tilemap2D_InventoryItem::HandleOnDeselectDraggableItem>(this);
    }
}

void Tilemap2D_InventoryItem::SetDraggableVisible(bool visible) {
    // Only the alpha changes; the event subscriptions stay in place while the copy is hidden.
    if (engine::ui::CanvasGroup* group = _draggableCanvasGroup.get()) group->SetAlpha(visible ? 1.0f : 0.0f);
}

}  // namespace TesseraFramework::Tilemap2D
