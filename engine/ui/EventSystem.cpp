/*
 * Finds what lies under a pointer and drives the interface once per frame. Enabled event systems
 * and raycasters sit in two shared lists; the front system is the current one, and the frame stage
 * ticks it alone. Tick first sizes the canvases, then lets the input module process pointers, then
 * updates the selected object and the selection states. Each hit query gathers results from the
 * enabled raycasters and sorts them topmost first. The raycasters' own registration and the event
 * data's camera lookups are defined here too.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {

// A local static is built on first use, so the list exists however early a system is enabled.
// Order is order of enabling.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> s;
    return s;
}

std::vector<BaseRaycaster*>& Raycasters() {
    static std::vector<BaseRaycaster*> r;
    return r;
}

// Canvas priority decides first, then greater depth, then smaller distance, then the lower index.
// Each result must carry its module, which is read without a check.
bool TopmostFirst(const RaycastResult& a, const RaycastResult& b) {
    int pa = a.module->renderOrderPriority(), pb = b.module->renderOrderPriority();
    if (pa != pb) return pa > pb;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

}  // namespace

// Touch gestures ask whether a finger is over the interface; input sits below the interface, so
// the answer is installed from here.
void EventSystem::InstallGestureOverUiQuery() {
    input::Gestures::SetDefaultOverGuiQuery([](Vector2 screenPosition, int32_t) {
        EventSystem* events = EventSystem::current();
        // With no enabled event system, no finger counts as over the interface.
        return events != nullptr && events->IsPointerOverUI(screenPosition);
    });
}

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().front(); }

void EventSystem::OnEnable() {
    Systems().push_back(this);
    // The static makes the stage register once, however many systems are enabled. The callback
    // looks up the current system each frame and holds no instance, so it outlives this one.
    static const bool registered = [] {
        Engine::AddFrameStage(FrameStage::PointerEvents, QualifiedTypeName<EventSystem>(), [] {
            if (EventSystem* es = current()) es->Tick();
        });
        return true;
    }();
    (void)registered;
}

void EventSystem::OnDisable() {
    auto& s = Systems();
    // If this was the front system, the next one enabled becomes current.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

void EventSystem::RegisterRaycaster(BaseRaycaster* r) {
    auto& list = Raycasters();
    // A repeated registration is ignored; otherwise the raycaster's hits would be gathered twice.
    if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}

void EventSystem::UnregisterRaycaster(BaseRaycaster* r) {
    auto& list = Raycasters();
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
}

const std::vector<BaseRaycaster*>& EventSystem::raycasters() { return Raycasters(); }

BaseInputModule* EventSystem::currentInputModule() const {
    for (BaseInputModule* m : GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled()) return m;
    return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    BaseEventData data(this);
    SetSelectedGameObject(go, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData& data) {
    // Refuses a change requested from inside OnDeselect or OnSelect, which would otherwise nest
    // one selection in another.
    if (selecting_) {
        Debug::LogError("Attempting to select " + (go != nullptr ? go->name() : std::string("nothing")) +
                            " while already selecting an object.",
                        this);
        return;
    }
    // Selecting the same object again sends no events.
    if (go == selected_.get()) return;
    selecting_ = true;
    ExecuteEvents::Execute<IDeselectHandler>(selected_.get(), data, &IDeselectHandler::OnDeselect);
    // Set between the two events: OnDeselect still sees the old object as selected, OnSelect
    // already sees the new one.
    selected_ = go;
    ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    Canvas::SortedForDrawing();  // numbers the canvases, which is the raycasters' priority
    // A copy, so a raycaster that registers or leaves during the loop does not disturb it.
    std::vector<BaseRaycaster*> modules = Raycasters();
    for (BaseRaycaster* r : modules) {
        if (!r->isActiveAndEnabled()) continue;
        Guard([&] { r->Raycast(eventData, results); }, r);
    }
    // Stable, so hits that tie on every key keep the order in which they were gathered.
    std::stable_sort(results.begin(), results.end(), TopmostFirst);
}

RaycastResult EventSystem::RaycastAt(Vector2 screenPosition) const {
    PointerEventData data(const_cast<EventSystem*>(this));
    data.position = screenPosition;
    std::vector<RaycastResult> hits;
    RaycastAll(data, hits);
    return hits.empty() ? RaycastResult{} : hits.front();
}

bool EventSystem::IsPointerOverUI(Vector2 screenPosition) const {
    return RaycastAt(screenPosition).isValid();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    using input::Input;
    // A finger touching this frame is tested afresh at its position; for other ids the module's
    // stored pointer data answers, and an unknown id is not over anything.
    if (pointerId >= 0) {
        for (const auto& touch : Input::touches())
            if (touch.fingerId == pointerId) return IsPointerOverUI(touch.position);
        if (const BaseInputModule* m = currentInputModule())
            if (const PointerEventData* d = m->GetPointerData(pointerId)) return d->pointerEnter != nullptr;
        return false;
    }
    // The mouse; on a phone the first finger drives it.
    if (Input::touchCount() > 0) return IsPointerOverUI(Input::touches().front().position);
    return IsPointerOverUI(Vector2(Input::mousePosition()));
}

bool EventSystem::IsPointerOverGameObject() const { return IsPointerOverGameObject(-1); }

void EventSystem::Tick() {
    // Rectangles come before the module's pass, so its raycasts test against this frame's sizes.
    // The list is copied because it may change while being walked.
    for (Canvas* c : std::vector<Canvas*>(Canvas::ActiveCanvases())) Guard([&] { c->UpdateRootRect(); }, c);
    if (BaseInputModule* module = currentInputModule()) Guard([&] { module->Process(); }, module);
    // Read after the module has run, so an object selected by this frame's press is updated in the
    // same frame.
    if (GameObject* selected = selected_.get()) {
        BaseEventData data(this);
        ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data,
                                                       &IUpdateSelectedHandler::OnUpdateSelected);
    }
    Selectable::RefreshAllSelectionStates();
}

void BaseRaycaster::OnEnable() { EventSystem::RegisterRaycaster(this); }
void BaseRaycaster::OnDisable() { EventSystem::UnregisterRaycaster(this); }

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ != nullptr ? eventSystem_->currentSelectedGameObject() : nullptr;
}

// Uses the hit under the pointer now, while pressEventCamera uses the hit where the press began;
// the two can differ during a drag across canvases. Either is null without a hit.
Camera* PointerEventData::enterEventCamera() const {
    return pointerCurrentRaycast.module != nullptr ? pointerCurrentRaycast.module->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    return pointerPressRaycast.module != nullptr ? pointerPressRaycast.module->eventCamera() : nullptr;
}

}  // namespace engine::ui
