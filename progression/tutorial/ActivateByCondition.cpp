/*
 * Switches an object, a component or a button by comparing the watched node with setActive.
 */
#include "progression/tutorial/ActivateByCondition.h"

namespace TesseraFramework::Tutorial {

void ActivateByCondition::_handleWatchedEvent() {
    // With setActive false the comparison inverts the node: false switches the target on. An unset
    // node reads as false too.
    const bool on = ReadCondition() == setActive;
    if (target) target->SetActive(on);
}

}  // namespace TesseraFramework::Tutorial

void ActivateComponentByCondition::_handleWatchedEvent() {
    const bool on = ReadCondition() == setActive;
    if (componentTarget) componentTarget->SetEnabled(on);
}

void ButtonByCondition::_handleWatchedEvent() {
    const bool on = ReadCondition() == setActive;
    if (buttonTarget) buttonTarget->SetInteractable(on);
}
