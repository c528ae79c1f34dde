/*
 * Completes the step when the node is true; a finished step returns before the node is read.
 */
#include "progression/tutorial/CompleteTutorialByCondition.h"

void CompleteTutorialByCondition::_handleWatchedEvent() {
    if (!tutorialToComplete || tutorialToComplete->IsCompleted()) return;
    if (ReadCondition()) tutorialToComplete->CompleteAction();
}
