#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/input/Finger.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// An object that fingers can select (a crop, a stand, an inventory item). SelectByFinger
// selects it; it stays selected until deselected (by code, by a selection elsewhere, by a tap
// on nothing, or, with deselectOnUp, when its finger lifts). Disabling it deselects it.
namespace engine::input {

class Selectable : public MonoBehaviour {
public:
    Selectable() = default;

    static inline Event<void(Selectable*, Finger*)> OnAnySelected;
    static inline Event<void(Selectable*)> OnAnyDeselected;

    Event<void(Finger*)> OnSelected;  // the finger is null when selected by code
    Event<void()> OnDeselected;

    bool IsSelected() const { return isSelected_; }
    // The finger that selected it, while selected and that finger is still active.
    Finger* selectingFinger() const;
    bool deselectOnUp() const { return deselectOnUp_; }
    void SetDeselectOnUp(bool value) { deselectOnUp_ = value; }

    // Selecting a selected one again only changes its finger (no second OnSelected). Ignored
    // while the component is not active and enabled.
    void Select(Finger* finger = nullptr);
    void Deselect();

    static int IsSelectedCount();
    static std::vector<Selectable*> AllSelected();
    static void DeselectAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleFingerUp(Finger* finger);

    bool isSelected_ = false;
    bool deselectOnUp_ = false;
    Finger* finger_ = nullptr;
};

// A base for components that react to the Selectable on their own object:
//     class ClickableItem : public engine::input::SelectableBehaviour {
//         void OnSelected(engine::input::Finger* finger) override { ... }
//     };
// Derived classes that override Awake, OnEnable or OnDisable call these first.
class SelectableBehaviour : public MonoBehaviour {
public:
    // The Selectable on this object (added when missing).
    Selectable* selectable() const { return selectable_.get(); }

protected:
    SelectableBehaviour() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnSelected(Finger* finger) { (void)finger; }
    virtual void OnDeselected() {}

private:
    void HandleSelected(Finger* finger) { OnSelected(finger); }
    void HandleDeselected() { OnDeselected(); }

    Ref<Selectable> selectable_;
};

}  // namespace engine::input
