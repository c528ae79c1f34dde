/*
 * Negates one child condition and forwards completion to it.
 */
#include "progression/tutorial/NotCondition.h"

namespace TesseraFramework::Tutorial {

bool NotCondition::_getResult() {
    // Initialising first matters here, because negation would turn a child's not yet evaluated
    // false into true.
    condition->Initialize();
    return !condition->LastResult();
}

void NotCondition::_completeAction() { condition->CompleteAction(); }

void NotCondition::AddListeners() { condition->OnConditionUpdate += WatchedEventHandler(); }

void NotCondition::RemoveListeners() {
    if (condition) condition->OnConditionUpdate -= WatchedEventHandler();
}

}  // namespace TesseraFramework::Tutorial
