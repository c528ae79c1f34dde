/*
 * Turns touches or the mouse into pointer events, keeping one record per pointer id from pass to
 * pass. Process restores the object pointers in those records from weak references, runs either
 * the touch path or the mouse path, then saves them again. Both paths set the position and the
 * raycast hit first and then handle press, move and drag in that order, since the later steps read
 * what the earlier ones stored. A released finger loses its record at once, while the mouse
 * records stay.
 */
#include "engine/ui/BaseInputModule.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine::ui {

namespace {

// Takes the ancestors of a from the nearest up and looks for each among those of b, so the first
// match is the deepest shared object, which may be a or b itself. Null if either is null or they
// share no ancestor.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (Transform* t1 = a->transform(); t1 != nullptr; t1 = t1->parent())
        for (Transform* t2 = b->transform(); t2 != nullptr; t2 = t2->parent())
            if (t1 == t2) return t1->gameObject();
    return nullptr;
}

bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    // Both sides are squared to spare the square root. With a threshold of 10, a move of (6, 8)
    // gives 36 + 64 = 100 and just starts the drag.
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

}  // namespace

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    // With nothing on one side there is no common parent to stop at, so everything still listed as
    // hovered gets its exit.
    if (newEnter == nullptr || data.pointerEnter == nullptr) {
        // Iterates over a copy because the handlers receive data and could change the hovered list
        // during the loop.
        std::vector<GameObject*> hovered = data.hovered;
        for (GameObject* h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h, data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (newEnter == nullptr) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter == newEnter) return;
    // Objects from the common root upward stay hovered and get neither event. Going from one child
    // of a panel to its sibling sends exit to the first and enter to the second, nothing to the
    // panel.
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter, newEnter);
    if (data.pointerEnter != nullptr) {
        for (Transform* t = data.pointerEnter->transform(); t != nullptr; t = t->parent()) {
            if (commonRoot != nullptr && commonRoot->transform() == t) break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(), data,
                                                        &IPointerExitHandler::OnPointerExit);
            auto& hv = data.hovered;
            hv.erase(std::remove(hv.begin(), hv.end(), t->gameObject()), hv.end());
        }
    }
    data.pointerEnter = newEnter;
    // Enters go from the new object upward and stop below the common root; without one they go on
    // to the top of the hierarchy.
    for (Transform* t = newEnter->transform(); t != nullptr && t->gameObject() != commonRoot;
         t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), data,
                                                     &IPointerEnterHandler::OnPointerEnter);
        data.hovered.push_back(t->gameObject());
    }
}

// Runs at the end of each pass, so the weak references also cover objects that handlers assigned
// during it.
void StandaloneInputModule::Pointer::Save() {
    enter = data.pointerEnter;
    press = data.pointerPress();
    lastPress = data.lastPress;
    rawPress = data.rawPointerPress;
    drag = data.pointerDrag;
    pressHit = data.pointerPressRaycast.gameObject;
    pressModule = data.pointerPressRaycast.module;
    hovered.assign(data.hovered.begin(), data.hovered.end());
}

void StandaloneInputModule::Pointer::Restore() {
    data.pointerEnter = enter.get();
    data.pointerPress_ = press.get();
    data.lastPress = lastPress.get();
    data.rawPointerPress = rawPress.get();
    data.pointerDrag = drag.get();
    // The press raycast is kept only while both its object and its raycaster are still there; a
    // half-valid result would leave a dangling pointer.
    if (!pressHit || !pressModule) data.pointerPressRaycast.Clear();
    data.hovered.clear();
    for (const auto& h : hovered)
        if (h) data.hovered.push_back(h.get());
}

// Creates the record on first use. A std::map keeps references to its other elements valid on
// insert and erase, which ProcessMouse needs as it holds the left record while asking for the
// others.
PointerEventData& StandaloneInputModule::DataFor(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) {
        it = pointers_
                 .emplace(pointerId, Pointer{PointerEventData(eventSystem()), {}, {}, {}, {}, {}, {}, {}, {}})
                 .first;
        it->second.data.pointerId = pointerId;
    }
    return it->second.data;
}

// Only looks up and never creates a record. The result must not be kept across passes, since a
// finger's record is erased on release.
const PointerEventData* StandaloneInputModule::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void StandaloneInputModule::Raycast(PointerEventData& data) {
    std::vector<RaycastResult> hits;
    // Without an event system the hit list stays empty, which clears the current raycast just as a
    // miss does.
    if (EventSystem* es = eventSystem()) es->RaycastAll(data, hits);
    if (hits.empty()) {
        data.pointerCurrentRaycast.Clear();
    } else {
        data.pointerCurrentRaycast = hits.front();
    }
}

void StandaloneInputModule::Process() {
    // Objects a record holds across frames may have been destroyed in between.
    for (auto& [id, p] : pointers_) p.Restore();
    if (input::Input::touchCount() > 0) {
        ProcessTouches();
    } else {
        ProcessMouse();
    }
    for (auto& [id, p] : pointers_) p.Save();
}

void StandaloneInputModule::ReleaseStalePointers(const std::vector<int>& alive) {
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // Mouse ids are negative, so only finger records can be dropped here. An empty alive list
        // drops every finger.
        if (it->first >= 0 && std::find(alive.begin(), alive.end(), it->first) == alive.end()) {
            // A finger the input no longer lists (a reset, a lost end): let go without a click.
            it->second.data.eligibleForClick = false;
            // Going through ProcessPress still sends the pointer up, the end of a drag and the
            // hover exits.
            ProcessPress(it->second.data, false, true, true);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

void StandaloneInputModule::ProcessTouches() {
    using input::TouchPhase;
    std::vector<int> alive;
    for (const input::Touch& touch : input::Input::touches()) {
        alive.push_back(touch.fingerId);
        PointerEventData& data = DataFor(touch.fingerId);
        const bool pressed = touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A finger that has just landed has no earlier position to measure from, so its delta is
        // zero. Later, moving from (100, 50) to (103, 54) gives (3, 4).
        data.delta = pressed ? Vector2::zero : touch.position - data.position;
        data.position = touch.position;
        data.button = PointerEventData::InputButton::Left;
        data.Reset();
        Raycast(data);
        // A cancelled touch (the system took the finger) never clicks.
        if (touch.phase == TouchPhase::Canceled) data.eligibleForClick = false;
        ProcessPress(data, pressed, released, true);
        if (released) {
            // Destroys what data refers to, so the loop must move on before data is used again.
            pointers_.erase(touch.fingerId);
            continue;
        }
        ProcessMove(data);
        ProcessDrag(data);
    }
    ReleaseStalePointers(alive);
}

void StandaloneInputModule::ProcessMouse() {
    using input::Input;
    ReleaseStalePointers({});
    const Vector2 position(Input::mousePosition());
    // One raycast serves all three buttons: the others copy position, delta and hit from the left
    // record.
    PointerEventData& left = DataFor(-1);
    left.delta = position - left.position;
    left.position = position;
    left.Reset();
    Raycast(left);
    const int ids[3] = {-1, -2, -3};
    for (int b = 0; b < 3; ++b) {
        PointerEventData& data = DataFor(ids[b]);
        if (b > 0) {
            data.delta = left.delta;
            data.position = position;
            data.pointerCurrentRaycast = left.pointerCurrentRaycast;
            data.Reset();
        }
        // The cast relies on the enum's values following the mouse button indices 0, 1 and 2.
        data.button = static_cast<PointerEventData::InputButton>(b);
        ProcessPress(data, Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b), false);
        if (b == 0) ProcessMove(data);
        ProcessDrag(data);
    }
    Vector2 scroll = Input::mouseScrollDelta();
    if (scroll.sqrMagnitude() > 0.0f) {
        // Set only while the scroll event runs, so that later events do not see an old scroll.
        left.scrollDelta = scroll;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(left.pointerCurrentRaycast.gameObject, left,
                                                        &IScrollHandler::OnScroll);
        left.scrollDelta = Vector2::zero;
    }
}

// Press and release are separate steps, so when both flags are set in one pass the release works
// on what the press has just stored.
void StandaloneInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch) {
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject;
    EventSystem* es = eventSystem();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::zero;
        data.dragging = false;
        // Must come before OnInitializePotentialDrag below, whose handler receives data and can
        // turn the threshold off for this press.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Pressing elsewhere deselects the focused field or button.
        if (es != nullptr &&
            ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo) != es->currentSelectedGameObject())
            es->SetSelectedGameObject(nullptr, data);
        if (isTouch && data.pointerEnter != currentOverGo) HandlePointerExitAndEnter(data, currentOverGo);
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOverGo, data, &IPointerDownHandler::OnPointerDown);
        // If nothing takes the pointer down, the object that would take the click counts as
        // pressed, so a release over it can still click.
        if (newPressed == nullptr)
            newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        const float now = Time::unscaledTime();
        // Measured from press to press, before clickTime is overwritten below. A second press on
        // the same object after 0.2 seconds raises the count to 2; after 0.4 it is 1 again.
        if (newPressed != nullptr && newPressed == data.lastPress &&
            now - data.clickTime < kDoubleClickTime) {
            ++data.clickCount;
        } else {
            data.clickCount = 1;
        }
        data.SetPointerPress(newPressed);
        data.rawPointerPress = currentOverGo;
        data.clickTime = now;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        if (data.pointerDrag != nullptr)
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                data.pointerDrag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress(), data, &IPointerUpHandler::OnPointerUp);
        // A click needs the handler under the pointer now to be the object that was pressed.
        // Pressing a button and releasing elsewhere sends it the up but no click.
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        if (data.pointerPress() != nullptr && data.pointerPress() == clickHandler && data.eligibleForClick) {
            data.pointerClick = data.pointerPress();
            ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress(), data,
                                                         &IPointerClickHandler::OnPointerClick);
        } else if (data.pointerDrag != nullptr && data.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, data, &IDropHandler::OnDrop);
        }
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress = nullptr;
        // Comes after the drop, and pointerDrag is cleared only afterwards, so the drop and end
        // handlers can both still read what was dragged.
        if (data.pointerDrag != nullptr && data.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag, data, &IEndDragHandler::OnEndDrag);
        data.dragging = false;
        data.pointerDrag = nullptr;
        if (isTouch) {
            // A lifted finger hovers nothing.
            HandlePointerExitAndEnter(data, nullptr);
        } else if (currentOverGo != data.pointerEnter) {
            HandlePointerExitAndEnter(data, currentOverGo);
        }
    }
}

void StandaloneInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject);
}

void StandaloneInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || data.pointerDrag == nullptr) return;
    EventSystem* es = eventSystem();
    // Without an event system the drag starts after 10 pixels.
    const float threshold = es != nullptr ? static_cast<float>(es->pixelDragThreshold()) : 10.0f;
    if (!data.dragging &&
        ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        // The pass that begins a drag also goes on to send the first OnDrag below.
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (!data.dragging) return;
    // Once dragging, the press no longer counts as a click on what was pressed.
    if (data.pointerPress() != data.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress(), data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag, data, &IDragHandler::OnDrag);
}

}  // namespace engine::ui
