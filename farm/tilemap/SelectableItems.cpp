/*
 * Makes an object follow the finger that picked it. Selecting stores the finger and raises an
 * event, Update then eases the object toward the finger's world point, and deselecting clears the
 * finger, after which Update puts the object back at the local position read in Awake.
 */
#include "farm/tilemap/SelectableItems.h"

#include <limits>

#include "engine/base/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "farm/camera/CameraRefs.h"

void DraggableItem::Awake() {
    SelectableItem::Awake();
    originalPosition = transform()->localPosition();
    Use.requiredSelectable = selectable();
}

// Without a menu camera the raw screen coordinates stand in for world x and y; z is passed through
// untouched.
engine::Vector3 DraggableItem::GetDraggingTargetPosition(float screenX, float screenY, float z) const {
    engine::Vector3 world{screenX, screenY, 0.0f};
    MenuCameraRef* ref = MenuCameraRef::Instance();
    if (engine::Camera* camera = ref != nullptr ? ref->MenuCamera() : nullptr)
        world = camera->ScreenToWorldPoint({screenX, screenY, 0.0f});
    return {world.x + draggingOffset.x, world.y + draggingOffset.y, z};
}

void DraggableItem::HandleSelectEvent(engine::input::Finger* finger) {
    if (!CanBeDragged()) return;
    m_DraggingFinger = finger;
    OnSelectItem.Invoke(this, finger);
}

void DraggableItem::HandleDeselectEvent() {
    m_DraggingFinger = nullptr;
    OnDeselectItem.Invoke(this);
}

void DraggableItem::Update() {
    engine::input::Selectable* required = Use.requiredSelectable.get();
    if (required == nullptr) return;
    // Being unselected wins over a stored finger: the resting place is written again every frame.
    if (!required->IsSelected()) {
        transform()->SetLocalPosition(originalPosition);
        return;
    }
    if (m_DraggingFinger == nullptr) return;
    const engine::Vector3 target = GetDraggingTargetPosition(
        m_DraggingFinger->screenPosition.x, m_DraggingFinger->screenPosition.y, zDraggingTargetPos);
    // SmoothDamp carries its speed between frames in followVelocity; infinity lifts the speed cap.
    transform()->SetPosition(
        engine::Vector3::SmoothDamp(transform()->position(), target, followVelocity, followSmoothTime,
                                    std::numeric_limits<float>::infinity(), engine::Time::deltaTime()));
}
