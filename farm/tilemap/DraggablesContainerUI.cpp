/*
 * Follows one held item from pick to release, and on each update casts a ray at the finger's
 * screen position until uiBlocker is no longer hit, which counts as leaving the container.
 */
#include "farm/tilemap/DraggablesContainerUI.h"

#include <vector>

void DraggablesContainerUI::OnSelectDraggableItem(DraggableItem* item, engine::input::Finger* finger) {
    targetingDraggable = item;
    selectionFinger = finger;
    HasDraggableExitedFromContainer = false;
}

// Listeners run before the fields are cleared, so IsMovingObject still answers for the held item
// during the event.
void DraggablesContainerUI::OnDeselectDraggableItem(DraggableItem* /*item*/) {
    OnDraggableItemDeselect.Invoke(targetingDraggable.get(), selectionFinger);
    targetingDraggable.reset();
    selectionFinger = nullptr;
}

void DraggablesContainerUI::Update() {
    if (!targetingDraggable || HasDraggableExitedFromContainer || selectionFinger == nullptr) return;
    engine::ui::GraphicRaycaster* raycaster = m_graphicRaycaster.get();
    if (raycaster == nullptr) return;
    if (!m_EventSystem) m_EventSystem = engine::ui::EventSystem::current();
    if (!m_PointerEventData)
        m_PointerEventData = std::make_unique<engine::ui::PointerEventData>(m_EventSystem.get());
    m_PointerEventData->position = selectionFinger->screenPosition;
    std::vector<engine::ui::RaycastResult> hits;
    raycaster->Raycast(*m_PointerEventData, hits);
    for (const auto& hit : hits)
        if (hit.gameObject != nullptr && hit.gameObject == uiBlocker.get()) return;
    // Set before the event, so the exit is raised once per pick; the next pick resets it.
    HasDraggableExitedFromContainer = true;
    OnDraggableItemExitFromContainer.Invoke(targetingDraggable.get(), selectionFinger);
}
