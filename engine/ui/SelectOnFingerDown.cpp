/*
 * Ties this object to touch selection for as long as it is enabled. A finger press reaches
 * HandleFingerDown, which raycasts the interface at the finger's position and, if the hit lies on
 * or below this object, selects the input Selectable here with that finger.
 */
#include "engine/ui/SelectOnFingerDown.h"

#include "engine/input/Gestures.h"
#include "engine/input/Selectable.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void SelectOnFingerDown::OnEnable() {
    input::Gestures::OnFingerDown +=
        Delegate<void(input::Finger*)>::Bind<&SelectOnFingerDown::HandleFingerDown>(this);
}

void SelectOnFingerDown::OnDisable() {
    input::Gestures::OnFingerDown -=
        Delegate<void(input::Finger*)>::Bind<&SelectOnFingerDown::HandleFingerDown>(this);
}

void SelectOnFingerDown::HandleFingerDown(input::Finger* finger) {
    EventSystem* events = EventSystem::current();
    if (finger == nullptr || events == nullptr) return;
    const RaycastResult hit = events->RaycastAt(finger->screenPosition);
    if (hit.gameObject == nullptr) return;
    const Transform* mine = transform();
    // Walks up from the hit, so a press on a nested child counts too; running out of parents
    // selects nothing.
    for (const Transform* t = hit.gameObject->transform(); t != nullptr; t = t->parent()) {
        if (t != mine) continue;
        if (auto* selectable = GetComponent<input::Selectable>()) selectable->Select(finger);
        return;
    }
}

}  // namespace engine::ui
