/*
 * Relays the pointer's press and release to argument-free events, dropping the event data.
 */
#include "engine/ui/EventTrigger.h"

namespace engine::ui {

void EventTrigger::OnPointerDown(PointerEventData&) { onPointerDown.Invoke(); }

void EventTrigger::OnPointerUp(PointerEventData&) { onPointerUp.Invoke(); }

}  // namespace engine::ui
