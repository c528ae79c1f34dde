/*
 * Combines child nodes into one result and follows their updates; with no children the result is
 * true.
 */
#include "progression/tutorial/AndCondition.h"

namespace TesseraFramework::Tutorial {

bool AndCondition::_getResult() {
    bool result = true;
    for (const auto& child : conditions) {
        child->Initialize();
        result = child->LastResult() && result;
    }
    return result;
}

void AndCondition::_completeAction() {
    // Each completion raises the child's update, so once listening, this node re-evaluates while
    // the loop is still running.
    for (const auto& child : conditions) child->CompleteAction();
}

void AndCondition::AddListeners() {
    for (const auto& child : conditions) child->OnConditionUpdate += WatchedEventHandler();
}

void AndCondition::RemoveListeners() {
    // A child reference may already be empty at teardown, so it is tested first.
    for (const auto& child : conditions)
        if (child) child->OnConditionUpdate -= WatchedEventHandler();
}

}  // namespace TesseraFramework::Tutorial
