#pragma once

#include <vector>

#include "engine/input/Finger.h"
#include "engine/runtime/Ref.h"

// Which fingers a touch component listens to. By default every down finger that did not start
// over the interface (so a drag that begins on a button never reaches the farm).
namespace engine::input {

class Selectable;

struct FingerFilter {
    bool ignoreStartedOverGui = true;
    bool ignoreIsOverGui = false;
    // More than 0: no fingers at all unless exactly this many pass.
    int requiredFingerCount = 0;
    // Set: only the fingers selecting it, none while it is not selected.
    Ref<Selectable> requiredSelectable;

    std::vector<Finger*> GetFingers() const;
};

}  // namespace engine::input
