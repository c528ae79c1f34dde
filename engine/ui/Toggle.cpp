/*
 * Flips a switch and keeps the switches of a group consistent. A click or submit ends in
 * Toggle::Set, which settles its own state with the group, updates the graphic and then calls
 * listeners. Only enabled toggles are registered, so a disabled one doesn't count as the group's
 * active toggle.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group_) group_->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (group_) group_->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ && group_.get() != group) group_->UnregisterToggle(this);
    group_ = group;
    if (group != nullptr && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (graphic_) graphic_->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    // Stored before asking the group, because AnyTogglesOn reads this very flag.
    isOn_ = value;
    if (group_ && isActiveAndEnabled()) {
        // With A on and B clicked, B notifies the group, and A may go off because B already counts
        // as on. If A is clicked off with no other on and switching off isn't allowed, it goes
        // straight back on, and listeners are called with true.
        if (isOn_ || (!group_->AnyTogglesOn() && !group_->allowSwitchOff())) {
            isOn_ = true;
            group_->NotifyToggleOn(this, sendCallback);
        }
    }
    ShowGraphic();
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::InternalToggle() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void ToggleGroup::RegisterToggle(Toggle* t) {
    // OnEnable and SetGroup can both register the same toggle, so a repeat is ignored.
    for (const auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& r) { return !r || r.get() == t; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Iterates over a copy, since a listener may add or remove toggles on the way.
    std::vector<Ref<Toggle>> all = toggles_;
    for (const auto& r : all) {
        if (!r || r.get() == toggle) continue;
        if (sendCallback) {
            r->SetIsOn(false);
        } else {
            r->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& r : toggles_)
        if (r && r->isOn()) return r.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff_;
    // Lifted for the loop, otherwise Toggle::Set would turn the last toggle back on; the old
    // setting returns afterwards.
    allowSwitchOff_ = true;
    std::vector<Ref<Toggle>> all = toggles_;
    for (const auto& r : all) {
        if (!r) continue;
        if (sendCallback) {
            r->SetIsOn(false);
        } else {
            r->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff_ || AnyTogglesOn()) return;
    for (const auto& r : toggles_) {
        if (r) {
            // The first in order of registration, not of hierarchy. Its listeners are notified.
            r->SetIsOn(true);
            return;
        }
    }
}

}  // namespace engine::ui
