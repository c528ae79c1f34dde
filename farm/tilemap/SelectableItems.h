#pragma once

#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/input/FingerFilter.h"
#include "engine/input/Selectable.h"

// The touch bases of the farm's pickable things: selected and deselected by a finger through the
// selectable on the same object. `Use` ignores fingers that went down over the interface.
class SelectableItem : public engine::input::SelectableBehaviour {
public:
    engine::input::FingerFilter Use;

protected:
    void OnSelected(engine::input::Finger* finger) override { HandleSelectEvent(finger); }
    void OnDeselected() override { HandleDeselectEvent(); }
    virtual void HandleSelectEvent(engine::input::Finger* finger) { (void)finger; }
    virtual void HandleDeselectEvent() {}
};

class ClickableItem : public SelectableItem {
public:
    engine::Event<void(ClickableItem*)> OnClick;

protected:
    void HandleSelectEvent(engine::input::Finger* /*finger*/) override { OnClick.Invoke(this); }
};

// The draggable copy of an inventory cell: follows the finger that picked it on the interface
// camera and slides back to its resting place once let go.
class DraggableItem : public SelectableItem {
public:
    engine::Vector3 followVelocity{};
    float followSmoothTime = 0.07f;
    engine::Vector2 draggingOffset{};
    float zDraggingTargetPos = 100.0f;
    engine::Event<void(DraggableItem*, engine::input::Finger*)> OnSelectItem;
    engine::Event<void(DraggableItem*)> OnDeselectItem;
    engine::Vector3 originalPosition{};
    bool canBeDragged = true;

    bool CanBeDragged() const { return canBeDragged; }
    void CanBeDragged(bool value) { canBeDragged = value; }
    engine::input::Finger* DraggingFinger() const { return m_DraggingFinger; }

    engine::Vector3 GetDraggingTargetPosition(float screenX, float screenY, float z) const;

    void HandleSelectEvent(engine::input::Finger* finger) override;
    void HandleDeselectEvent() override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::input::Finger* m_DraggingFinger = nullptr;
};
