#pragma once

#include <memory>

#include "economy/widgets/ItemContainerUI.h"
#include "engine/base/Event.h"
#include "engine/input/Finger.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventData.h"
#include "farm/tilemap/SelectableItems.h"

// A paged grid of draggable items that tells when the held item has been dragged out of its
// area (the inventory then starts the farm drag) and when it was let go. The derived grid draws
// the cells and hands their draggables' picks and releases to OnSelect/OnDeselectDraggableItem.
class DraggablesContainerUI : public ItemContainerUI {
public:
    engine::Event<void(DraggableItem*, engine::input::Finger*)> OnDraggableItemExitFromContainer;
    engine::Event<void(DraggableItem*, engine::input::Finger*)> OnDraggableItemDeselect;
    engine::Ref<engine::GameObject> uiBlocker;
    engine::Ref<engine::ui::GraphicRaycaster> m_graphicRaycaster;
    engine::Ref<DraggableItem> targetingDraggable;
    engine::input::Finger* selectionFinger = nullptr;
    bool HasDraggableExitedFromContainer = false;

    void OnSelectDraggableItem(DraggableItem* item, engine::input::Finger* finger);
    void OnDeselectDraggableItem(DraggableItem* item);
    bool IsMovingObject() const { return static_cast<bool>(targetingDraggable); }

protected:
    void Update() override;

private:
    std::unique_ptr<engine::ui::PointerEventData> m_PointerEventData;
    engine::Ref<engine::ui::EventSystem> m_EventSystem;
};
