/*
 * Decides whether a tutorial step is due and records its completion. _getResult asks the saved
 * flag first, then the required step, then the inner node. _completeAction writes the flag and
 * raises the events, and a step that requires this one hears of it through the handler it added in
 * AddListeners.
 */
#include "progression/tutorial/TutorialStep_Condition.h"

#include "core/save/SaveManager.h"
#include "core/util/StringExtentions.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"

namespace TesseraFramework::Tutorial {

namespace {
// The event is static, so its listeners would otherwise carry over into the next run.
const engine::AutoReset kReset{
    engine::QualifiedTypeName<TesseraFramework::Tutorial::TutorialStep_Condition>(),
    [] { TutorialStep_Condition::OnCompleteAnyTutorialStep.Clear(); }};

const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

bool TutorialStep_Condition::IsCompleted() {
    _isCompleted = false;
    _isCompleted = DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(stepID, false);
    return _isCompleted;
}

// The member changes even when the flag is undefined, but the next IsCompleted replaces it with
// what the store gives.
void TutorialStep_Condition::SetIsCompleted(bool value) {
    _isCompleted = value;
    // Without a defined flag the step would play again at the next start; the data has to
    // define one for every step, so say which one is missing.
    if (!DuvorOvudoreva::SaveManager::ExistPersistentVariable(stepID)) {
        engine::Debug::LogError(
            "Tutorial step flag \"" + stepID + "\" is not defined; the step's completion is not saved", this);
        return;
    }
    DuvorOvudoreva::SaveManager::SetPersistentVariable(stepID, value);
}

bool TutorialStep_Condition::_getResult() {
    // A finished or still waiting step returns here, so its inner node is not initialized or read.
    if (IsCompleted()) return false;
    if (requiredTutorialStep && !requiredTutorialStep->IsCompleted()) return false;
    tutorialCondition->Initialize();
    const bool result = tutorialCondition->LastResult();
    if (logEnabled) {
        engine::Debug::Log("LOG TutorialStep " + name() + " , Evaluate[" + tutorialCondition->name() +
                               "], result: " + BoolText(result) + ", logEnabled?: " + BoolText(logEnabled),
                           this);
    }
    return result;
}

void TutorialStep_Condition::_completeAction() {
    engine::Debug::Log(StringExtentions::SetColor("Complete Tutorial Step [" + stepID + "]", Colors::cyan),
                       this);
    // Saved before the events, so a listener that asks IsCompleted already gets the stored flag.
    SetIsCompleted(true);
    SetLastResult(false);
    OnCompleteTutorialStep.Invoke();
    OnCompleteAnyTutorialStep.Invoke();
}

void TutorialStep_Condition::AddListeners() {
    tutorialCondition->OnConditionUpdate += WatchedEventHandler();
    if (requiredTutorialStep) requiredTutorialStep->OnCompleteTutorialStep += WatchedEventHandler();
}

// Removal works by equality, so WatchedEventHandler has to give a delegate equal to the one added.
void TutorialStep_Condition::RemoveListeners() {
    if (tutorialCondition) tutorialCondition->OnConditionUpdate -= WatchedEventHandler();
    if (requiredTutorialStep) requiredTutorialStep->OnCompleteTutorialStep -= WatchedEventHandler();
}

}  // namespace TesseraFramework::Tutorial
