/*
 * Turns pointer, selection and interactable changes into one visible state per widget. The event
 * handlers set a flag and call EvaluateAndTransition, which works out the state and calls the
 * virtual DoStateTransition only when it differs from the one last shown. Enabled widgets sit in a
 * shared registry, so RefreshAllSelectionStates can catch changes that reach no handler, such as a
 * canvas group turning interaction off. Subclasses that override OnEnable or OnDisable must call
 * these, or the registry goes stale.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::ui {

namespace {
std::vector<Selectable*>& Registry() {
    // A function-local static is built on first use, so it exists whatever order other statics
    // start in. The pointers don't own their widgets.
    static std::vector<Selectable*> r;
    return r;
}
}  // namespace

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::RefreshAllSelectionStates() {
    // Works on a copy, because a transition that enables or disables a widget changes the registry
    // and would invalidate the loop's iterators.
    std::vector<Selectable*> all = Registry();
    for (Selectable* s : all) Guard([&] { s->EvaluateAndTransition(true); }, s);
}

void Selectable::OnEnable() {
    Registry().push_back(this);
    // Forgets the last shown state, so the next line draws the current one even if it equals
    // lastState_.
    shown_ = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    // What the player sees of a disabled widget is its normal look, ready for the next enable.
    if (shown_) DoStateTransition(SelectionState::Normal, true);
    shown_ = false;
}

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    if (!v) {
        // Gives up the selection only if this object holds it; another widget's selection is left
        // alone.
        if (EventSystem* es = EventSystem::current();
            es != nullptr && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::CombinedInteractable(gameObject());
}

Graphic* Selectable::targetGraphic() const {
    if (targetGraphic_) return targetGraphic_.get();
    return GetComponent<Graphic>();
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic()); }

// The order of the tests is the priority. A selected widget under the pointer shows Selected, not
// Highlighted; while held down it shows Pressed; once not interactable it shows Disabled whatever
// the flags say.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (!isActiveAndEnabled()) return;
    SelectionState state = currentSelectionState();
    // Skips repeats, so the regular refresh doesn't restart a fade already under way. It also
    // means new colours or sprites appear only at the next change of state.
    if (shown_ && state == lastState_) return;
    shown_ = true;
    lastState_ = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool) {
    Graphic* g = targetGraphic();
    switch (transition_) {
        case Transition::ColorTint: {
            if (g == nullptr) return;
            Color c = colors_.normalColor;
            switch (state) {
                case SelectionState::Normal:
                    c = colors_.normalColor;
                    break;
                case SelectionState::Highlighted:
                    c = colors_.highlightedColor;
                    break;
                case SelectionState::Pressed:
                    c = colors_.pressedColor;
                    break;
                case SelectionState::Selected:
                    c = colors_.selectedColor;
                    break;
                case SelectionState::Disabled:
                    c = colors_.disabledColor;
                    break;
            }
            // The multiplier scales the chosen colour: a pressed grey of 0.78 with a multiplier of
            // 1 stays 0.78.
            g->CrossFadeColor(c * colors_.colorMultiplier, colors_.fadeDuration, true, true);
            break;
        }
        case Transition::SpriteSwap: {
            Image* img = image();
            if (img == nullptr) return;
            // Stays null for Normal, and for a state with no sprite assigned, so the override set
            // below is then null and no sprite from an earlier state lingers.
            std::shared_ptr<Sprite> s;
            switch (state) {
                case SelectionState::Highlighted:
                    s = spriteState_.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    s = spriteState_.pressedSprite;
                    break;
                case SelectionState::Selected:
                    s = spriteState_.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    s = spriteState_.disabledSprite;
                    break;
                case SelectionState::Normal:
                    break;
            }
            img->SetOverrideSprite(std::move(s));
            break;
        }
        case Transition::None:
        case Transition::Animation:
            break;
    }
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // A call made while the event system is already changing the selection is dropped, so
    // selection changes don't nest through here.
    if (es == nullptr || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), e);
    }
    // Recorded even when not interactable: the state stays Disabled for now, but turns to Pressed
    // if the widget becomes interactable while still held.
    pointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Cleared without asking whether the widget is interactable, so one disabled during a press
    // doesn't come back as Pressed.
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition();
}

}  // namespace engine::ui
