/*
 * Each Selectable holds its selected flag and finger, and reports changes first through its own
 * event and then through the static one. Enabling puts it in a shared list that the static queries
 * walk, and disabling takes it out and deselects it. SelectableBehaviour finds or adds a
 * Selectable in Awake and, while enabled, forwards its events to the virtual methods.
 */
#include "engine/input/Selectable.h"

#include <algorithm>
#include <iterator>

#include "engine/base/ResetRegistry.h"
#include "engine/input/Gestures.h"
#include "engine/runtime/GameObject.h"

namespace engine::input {
namespace {

// Enabled selectables, in the order they were enabled.
std::vector<Selectable*>& Live() {
    static std::vector<Selectable*> live;
    return live;
}

const AutoReset kReset{engine::QualifiedTypeName<engine::input::Selectable>(), [] {
                           Live().clear();
                           Selectable::OnAnySelected.Clear();
                           Selectable::OnAnyDeselected.Clear();
                       }};

}  // namespace

Finger* Selectable::selectingFinger() const { return isSelected_ ? finger_ : nullptr; }

void Selectable::Select(Finger* finger) {
    if (!isActiveAndEnabled()) return;
    // Stored before the early return, so selecting again hands the selection to the new finger
    // without raising events.
    finger_ = finger;
    if (isSelected_) return;
    isSelected_ = true;
    OnSelected.InvokeSafely(finger);
    OnAnySelected.InvokeSafely(this, finger);
}

void Selectable::Deselect() {
    if (!isSelected_) return;
    // State is cleared before the events, so handlers see it deselected and a nested Deselect
    // returns at once.
    isSelected_ = false;
    finger_ = nullptr;
    OnDeselected.InvokeSafely();
    OnAnyDeselected.InvokeSafely(this);
}

int Selectable::IsSelectedCount() {
    return static_cast<int>(
        std::count_if(Live().begin(), Live().end(), [](const Selectable* s) { return s->IsSelected(); }));
}

std::vector<Selectable*> Selectable::AllSelected() {
    std::vector<Selectable*> out;
    for (Selectable* s : Live())
        if (s->IsSelected()) out.push_back(s);
    return out;
}

void Selectable::DeselectAll() {
    // AllSelected returns a copy, because handlers may enable or disable selectables and so change
    // the live list.
    for (Selectable* s : AllSelected()) s->Deselect();
}

void Selectable::OnEnable() {
    Live().push_back(this);
    Gestures::OnFingerUp += Delegate<void(Finger*)>::Bind<&Selectable::HandleFingerUp>(this);
}

void Selectable::OnDisable() {
    Gestures::OnFingerUp -= Delegate<void(Finger*)>::Bind<&Selectable::HandleFingerUp>(this);
    // Listed once, from its OnEnable; looked for from the end, where one enabled a moment ago
    // (a pooled copy switched off after its build) lies, instead of over every selectable.
    auto& live = Live();
    // A reverse iterator's base() lies one past its element, hence the step: for C in {A, B, C},
    // base() is the end and next(it).base() points at C. After a reset has emptied the list,
    // nothing is found and nothing is erased.
    if (auto it = std::find(live.rbegin(), live.rend(), this); it != live.rend())
        live.erase(std::next(it).base());
    Deselect();
}

void Selectable::HandleFingerUp(Finger* finger) {
    // Only the finger that made the selection counts; one made by code has no finger and outlasts
    // any finger lifting.
    if (!isSelected_ || finger != finger_) return;
    // The record is reused for later touches, so the selection lets go of it either way.
    finger_ = nullptr;
    if (deselectOnUp_) Deselect();
}

void SelectableBehaviour::Awake() {
    Selectable* s = GetComponent<Selectable>();
    selectable_ = s != nullptr ? s : gameObject()->AddComponent<Selectable>();
}

// A selection made before this runs is not reported; only later changes reach OnSelected and
// OnDeselected.
void SelectableBehaviour::OnEnable() {
    if (Selectable* s = selectable_.get()) {
        s->OnSelected += Delegate<void(Finger*)>::Bind<&SelectableBehaviour::HandleSelected>(this);
        s->OnDeselected += Delegate<void()>::Bind<&SelectableBehaviour::HandleDeselected>(this);
    }
}

void SelectableBehaviour::OnDisable() {
    if (Selectable* s = selectable_.get()) {
        s->OnSelected -= Delegate<void(Finger*)>::Bind<&SelectableBehaviour::HandleSelected>(this);
        s->OnDeselected -= Delegate<void()>::Bind<&SelectableBehaviour::HandleDeselected>(this);
    }
}

}  // namespace engine::input
