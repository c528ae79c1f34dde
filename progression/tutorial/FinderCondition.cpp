/*
 * Looks a node up by id once at start, then forwards evaluation, completion and subscription to
 * it. Conditional::Start() runs only after the lookup succeeds, and the other overrides check the
 * reference, giving false or doing nothing without a node.
 */
#include "progression/tutorial/FinderCondition.h"

#include "engine/base/Debug.h"

void FinderCondition::Start() {
    if (targetId.empty()) {
        engine::Debug::LogWarning(
            "Cant find conditional if targetID is null or empty, check: " + name() + " for more info", this);
        return;
    }
    condition = FindableCondition::GetFindableCondition(targetId);
    if (!condition) {
        engine::Debug::LogError("Not found condition for target: " + targetId, this);
        return;
    }
    Conditional::Start();
}

bool FinderCondition::_getResult() {
    if (!condition) return false;
    // The node is initialised before its result is read, so the answer does not depend on which of
    // the two started first.
    condition->Initialize();
    return condition->LastResult();
}

void FinderCondition::_completeAction() {
    if (condition) condition->CompleteAction();
}

void FinderCondition::AddListeners() {
    if (condition) condition->OnConditionUpdate += WatchedEventHandler();
}

void FinderCondition::RemoveListeners() {
    if (condition) condition->OnConditionUpdate -= WatchedEventHandler();
}
