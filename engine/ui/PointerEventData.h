#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Ref.h"

// What the event system knows about one pointer (a finger or a mouse button) and what a
// raycast hit. Handlers receive these records; they stay valid only for the call.
namespace engine {
class GameObject;
class Camera;
}  // namespace engine

namespace engine::ui {

class BaseRaycaster;
class EventSystem;
class StandaloneInputModule;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    BaseRaycaster* module = nullptr;
    float distance = 0.0f;
    float index = 0.0f;    // order within the raycaster's own answer
    int depth = 0;         // draw order inside its canvas: higher is drawn later (on top)
    int sortingLayer = 0;  // sorting-layer id
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;

    bool isValid() const { return gameObject != nullptr && module != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

// Base of the records sent to handlers: `used` lets a handler tell later ones it took the event.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem() const { return eventSystem_; }
    GameObject* selectedObject() const;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton : uint8_t { Left = 0, Right = 1, Middle = 2 };
    enum class FramePressState : uint8_t { Pressed, Released, PressedAndReleased, NotChanged };

    explicit PointerEventData(EventSystem* eventSystem = nullptr) : BaseEventData(eventSystem) {}

    // Fingers use their finger id; the mouse uses -1 (left), -2 (right) and -3 (middle).
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    InputButton button = InputButton::Left;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // The objects the pointer is over (innermost first once entered), pressing, and dragging.
    GameObject* pointerEnter = nullptr;
    GameObject* lastPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    GameObject* pointerClick = nullptr;
    std::vector<GameObject*> hovered;

    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.0f;
    bool useDragThreshold = true;
    bool dragging = false;

    GameObject* pointerPress() const { return pointerPress_; }
    // Remembers the previous press as lastPress, as the toolkit's double-click check expects.
    void SetPointerPress(GameObject* go) {
        if (pointerPress_ != go) {
            lastPress = pointerPress_;
            pointerPress_ = go;
        }
    }

    // The camera that projects the hit's canvas (null for overlay canvases).
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }

private:
    friend class StandaloneInputModule;
    GameObject* pointerPress_ = nullptr;
};

}  // namespace engine::ui
