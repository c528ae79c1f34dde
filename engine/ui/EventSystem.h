#pragma once

#include <vector>

#include "engine/base/Vector2.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/PointerEventData.h"

// Routes pointers (fingers and the mouse) to the interface: each frame, in the engine's pointer
// stage (after Input has taken the frame's touches), its input module raycasts every pointer
// against the canvases and sends enter, exit, down, up, click, begin drag, drag, end drag, drop
// and scroll to the handlers under it. It also keeps the selected object (the focused text
// field, the last pressed button) and answers whether a pointer is over the interface, which the
// touch-gesture layer asks to tell farm taps from interface taps.
//
// Needs a BaseInputModule (StandaloneInputModule) on the same object to process pointers; the
// first enabled event system is `current`.
namespace engine::ui {

class BaseInputModule;
class BaseRaycaster;

class EventSystem : public MonoBehaviour {
public:
    static EventSystem* current();
    // Lets the gesture layer ask whether a finger is over the interface (engine::RegisterModules
    // does, once).
    static void InstallGestureOverUiQuery();

    // Pixels a pointer must travel before a press becomes a drag.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int px) { pixelDragThreshold_ = px; }
    bool sendNavigationEvents() const { return sendNavigationEvents_; }
    void SetSendNavigationEvents(bool v) { sendNavigationEvents_ = v; }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
    void SetFirstSelectedGameObject(GameObject* go) { firstSelected_ = go; }
    // Sends deselect to the old object and select to the new; ignored while a change is under way.
    void SetSelectedGameObject(GameObject* go);
    void SetSelectedGameObject(GameObject* go, BaseEventData& eventData);
    bool alreadySelecting() const { return selecting_; }

    // Whether the pointer is over an interface element that takes raycasts. With no id: the
    // mouse (or the first finger, as a phone reports it). For a finger id: the finger's
    // position this frame, answered by a fresh raycast, so it is right already in the frame
    // the finger goes down (the gesture layer asks before this system's own pass).
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;
    // Whether a screen point (pixels, origin bottom-left) lies over an interface element that
    // takes raycasts.
    bool IsPointerOverUI(Vector2 screenPosition) const;

    // Every hit of every raycaster at the event's position, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // The topmost hit at a screen point (invalid when nothing is hit).
    RaycastResult RaycastAt(Vector2 screenPosition) const;

    BaseInputModule* currentInputModule() const;

    // Processes one frame now (the engine's pointer stage calls it on `current`).
    void Tick();

    // Raycasters register themselves while enabled.
    static void RegisterRaycaster(BaseRaycaster* raycaster);
    static void UnregisterRaycaster(BaseRaycaster* raycaster);
    static const std::vector<BaseRaycaster*>& raycasters();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int pixelDragThreshold_ = 10;
    bool sendNavigationEvents_ = true;
    Ref<GameObject> selected_;
    Ref<GameObject> firstSelected_;
    bool selecting_ = false;
};

}  // namespace engine::ui
