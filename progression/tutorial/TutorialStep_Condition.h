#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/runtime/Ref.h"
#include "progression/tutorial/Conditional.h"

namespace TesseraFramework::Tutorial {

// One step of the tutorial chain. It is due (true) exactly while it is not completed, its
// required step (if any) is completed, and its inner node is true. Completing it saves the
// step's flag, so a finished step reads false for good, also after a restart.
class TutorialStep_Condition : public Conditional {
public:
    // The saved bool that records the completion: its GUID text, or "Collection:Name".
    std::string stepID;
    bool canSyncSave = false;
    engine::Event<void()> OnCompleteTutorialStep;
    // Raised after any step completes; the farm, the stores and the profile button re-check
    // their tutorial gating on it.
    static inline engine::Event<void()> OnCompleteAnyTutorialStep;
    engine::Ref<Conditional> tutorialCondition;
    engine::Ref<TutorialStep_Condition> requiredTutorialStep;

    // Every read goes to the save store (false when the flag was never written).
    bool IsCompleted();
    // Writes the flag to the save store.
    void SetIsCompleted(bool value);

protected:
    bool _getResult() override;
    // Log, save, clear the cached result silently, then tell this step's and everyone's
    // listeners; CompleteAction raises OnConditionUpdate after that, so watchers read false.
    void _completeAction() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    bool _isCompleted = false;
};

}  // namespace TesseraFramework::Tutorial
