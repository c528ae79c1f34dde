/*
 * Narrows the gesture layer's down fingers by selection and then by count.
 */
#include "engine/input/FingerFilter.h"

#include <algorithm>

#include "engine/input/Gestures.h"
#include "engine/input/Selectable.h"

namespace engine::input {

std::vector<Finger*> FingerFilter::GetFingers() const {
    std::vector<Finger*> fingers = Gestures::GetFingers(ignoreStartedOverGui, ignoreIsOverGui);
    if (const Selectable* selectable = requiredSelectable.get()) {
        // An unselected object gives a null holder, which matches no listed finger, so all are
        // removed.
        const Finger* holder = selectable->IsSelected() ? selectable->selectingFinger() : nullptr;
        std::erase_if(fingers, [holder](const Finger* f) { return f != holder; });
    }
    // Must run last, as it counts the survivors.
    if (requiredFingerCount > 0 && static_cast<int>(fingers.size()) != requiredFingerCount) fingers.clear();
    return fingers;
}

}  // namespace engine::input
