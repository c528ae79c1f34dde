#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

// Passes the pointer's press and release on an interface element to listeners set in the scene,
// beside whatever else on the object takes them (a button on the same object still clicks): the
// toolkit's way to bind a handler to a press without a widget of its own.
namespace engine::ui {

class EventTrigger : public MonoBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    UIEvent<void()> onPointerDown;
    // The release of a press that began here, wherever the pointer is let go.
    UIEvent<void()> onPointerUp;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
};

}  // namespace engine::ui
