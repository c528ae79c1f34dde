/*
 * Passes a step's completion to SenderEvent::SendOnce from two directions, a look at start-up and
 * the step's own event, once the game has finished loading.
 */
#include "progression/tutorial/SendEventByTutorialStep.h"

#include "core/startup/GameController.h"
#include "progression/tutorial/SenderEvent.h"

namespace TesseraFramework {

void SendEventByTutorialStep::Start() {
    GameController* controller = GameController::Instance();
    if (controller->FinishedLoading()) {
        Initialize();
    } else {
        controller->OnFinishLoading +=
            engine::Delegate<void()>::Bind<&SendEventByTutorialStep::Initialize>(this);
    }
}

void SendEventByTutorialStep::Initialize() {
    if (listening_) return;
    // Looks before subscribing, because a step that is already complete may raise no further
    // event; with OneTimeEvent on, SendOnce drops the repeat if the flag is already set.
    HandleWatchedEvent();
    if (!tutorialStep) return;
    listening_ = true;
    tutorialStep->OnCompleteTutorialStep +=
        engine::Delegate<void()>::Bind<&SendEventByTutorialStep::HandleWatchedEvent>(this);
}

void SendEventByTutorialStep::HandleWatchedEvent() {
    // The start-up look can arrive here with the step unfinished or unassigned, so completion is
    // tested here and not left to the caller.
    if (!tutorialStep || !tutorialStep->IsCompleted()) return;
    SenderEvent::SendOnce(eventName, parameters, OneTimeEvent, this);
}

void SendEventByTutorialStep::OnDestroy() {
    if (listening_ && tutorialStep)
        tutorialStep->OnCompleteTutorialStep -=
            engine::Delegate<void()>::Bind<&SendEventByTutorialStep::HandleWatchedEvent>(this);
    listening_ = false;
}

}  // namespace TesseraFramework
