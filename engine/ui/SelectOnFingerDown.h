#pragma once

#include "engine/input/Finger.h"
#include "engine/runtime/MonoBehaviour.h"

// Lets a finger pick an interface element as a touch selectable: when a finger goes down and
// the interface's first hit under it is this object (or one of its children), the touch
// Selectable on this object is selected by that finger. The scene's finger selector skips
// fingers that start over the interface, so interface pieces that are picked up and dragged
// (the inventory's draggable copies) carry one of these.
namespace engine::ui {

class SelectOnFingerDown : public MonoBehaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleFingerDown(input::Finger* finger);
};

}  // namespace engine::ui
