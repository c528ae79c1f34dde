/*
 * Combines child conditions by OR and forwards completion to every child; an empty list gives
 * false.
 */
#include "progression/tutorial/OrCondition.h"

namespace TesseraFramework::Tutorial {

bool OrCondition::_getResult() {
    bool result = false;
    for (const auto& child : conditions) {
        child->Initialize();
        // LastResult() stands left of the ||, so it is called even when an earlier child has
        // already made the result true.
        result = child->LastResult() || result;
    }
    return result;
}

void OrCondition::_completeAction() {
    for (const auto& child : conditions) child->CompleteAction();
}

void OrCondition::AddListeners() {
    for (const auto& child : conditions) child->OnConditionUpdate += WatchedEventHandler();
}

void OrCondition::RemoveListeners() {
    for (const auto& child : conditions)
        if (child) child->OnConditionUpdate -= WatchedEventHandler();
}

}  // namespace TesseraFramework::Tutorial
