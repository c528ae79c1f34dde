#pragma once

#include "engine/runtime/Ref.h"
#include "progression/tutorial/ActionByCondition.h"
#include "progression/tutorial/TutorialStep_Condition.h"

// Completes a tutorial step once the watched node is true; a step already completed is left
// alone (it is never completed twice).
class CompleteTutorialByCondition : public TesseraFramework::Tutorial::ActionByCondition {
public:
    engine::Ref<TesseraFramework::Tutorial::TutorialStep_Condition> tutorialToComplete;

protected:
    void _handleWatchedEvent() override;
};
