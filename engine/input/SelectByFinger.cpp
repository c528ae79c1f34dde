/*
 * Finger events arrive from Gestures, pass the selectOn and interface checks, and are turned into
 * a world point whose collider leads to a Selectable. The component remembers what it selected in
 * selected_, while each Selectable keeps its own selected flag and can drop it independently. The
 * list may therefore hold stale entries, and queries check both. Changes to the list are made
 * before any Selectable is told, because its event handlers may call back into this component.
 */
#include "engine/input/SelectByFinger.h"

#include <algorithm>

#include "engine/input/Gestures.h"
#include "engine/input/Selectable.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine::input {

// All three events are bound whatever selectOn says, so selectOn can be changed while the
// component is enabled.
void SelectByFinger::OnEnable() {
    Gestures::OnFingerDown += Delegate<void(Finger*)>::Bind<&SelectByFinger::HandleDown>(this);
    Gestures::OnFingerTap += Delegate<void(Finger*)>::Bind<&SelectByFinger::HandleTap>(this);
    Gestures::OnFingerUp += Delegate<void(Finger*)>::Bind<&SelectByFinger::HandleUp>(this);
}

void SelectByFinger::OnDisable() {
    Gestures::OnFingerDown -= Delegate<void(Finger*)>::Bind<&SelectByFinger::HandleDown>(this);
    Gestures::OnFingerTap -= Delegate<void(Finger*)>::Bind<&SelectByFinger::HandleTap>(this);
    Gestures::OnFingerUp -= Delegate<void(Finger*)>::Bind<&SelectByFinger::HandleUp>(this);
}

bool SelectByFinger::Accepts(const Finger* finger) const {
    if (use.ignoreStartedOverGui && finger->startedOverGui) return false;
    if (use.ignoreIsOverGui && finger->IsOverGui()) return false;
    return true;
}

void SelectByFinger::HandleDown(Finger* finger) {
    if (selectOn == SelectType::FingerDown && Accepts(finger)) SelectScreenPosition(finger);
}
void SelectByFinger::HandleTap(Finger* finger) {
    if (selectOn == SelectType::FingerTap && Accepts(finger)) SelectScreenPosition(finger);
}
void SelectByFinger::HandleUp(Finger* finger) {
    if (selectOn == SelectType::FingerUp && Accepts(finger)) SelectScreenPosition(finger);
}

Selectable* SelectByFinger::FindSelectable(const Finger* finger) const {
    const Camera* cam = camera.get() != nullptr ? camera.get() : Camera::main();
    // The depth only matters to a perspective camera: the farm's plane at z = 0.
    const float distance = cam != nullptr ? -cam->transform()->position().z : 0.0f;
    const Vector3 world = Finger::ScreenToWorld(finger->screenPosition, distance, cam);
    physics::Collider2D* hit = physics::Physics2D::OverlapPoint(Vector2(world.x, world.y), layerMask);
    return hit != nullptr ? hit->GetComponentInParent<Selectable>() : nullptr;
}

void SelectByFinger::SelectScreenPosition(Finger* finger) {
    if (Selectable* s = FindSelectable(finger)) {
        Select(s, finger);
    } else if (deselectWithNothing) {
        DeselectAll();
    }
}

void SelectByFinger::Select(Selectable* selectable, Finger* finger) {
    if (selectable == nullptr) return;
    // With A selected and B tapped, the list becomes {B}, then A is deselected, then B is
    // selected, so A's handlers already find B listed. Selecting A again skips its Deselect and
    // only updates its finger. The references are read again in the second loop because a handler
    // may have destroyed one of the others.
    std::vector<Ref<Selectable>> others;
    for (auto& r : selected_)
        if (r.get() != nullptr && r.get() != selectable) others.push_back(r);
    selected_.clear();
    selected_.emplace_back(selectable);
    for (auto& r : others)
        if (Selectable* s = r.get()) s->Deselect();
    selectable->Select(finger);
}

void SelectByFinger::Deselect(Selectable* selectable) {
    if (selectable == nullptr) return;
    // References whose object is gone are swept out in the same pass.
    std::erase_if(selected_, [selectable](const Ref<Selectable>& r) { return r.get() == selectable || !r; });
    selectable->Deselect();
}

void SelectByFinger::DeselectAll() {
    // The list is moved out first, so handlers that select or deselect here don't disturb the
    // loop.
    auto selected = std::move(selected_);
    selected_.clear();
    for (auto& r : selected)
        if (Selectable* s = r.get()) s->Deselect();
}

// Being listed is not enough: the object may have been deselected directly or by being disabled,
// which leaves its entry in selected_.
bool SelectByFinger::IsSelected(const Selectable* selectable) const {
    if (selectable == nullptr || !selectable->IsSelected()) return false;
    return std::any_of(selected_.begin(), selected_.end(),
                       [selectable](const Ref<Selectable>& r) { return r.get() == selectable; });
}

std::vector<Selectable*> SelectByFinger::selectables() const {
    std::vector<Selectable*> out;
    for (const auto& r : selected_)
        if (Selectable* s = r.get(); s != nullptr && s->IsSelected()) out.push_back(s);
    return out;
}

}  // namespace engine::input
