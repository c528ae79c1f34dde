/*
 * Routes a button's clicks into SenderEvent::SendOnce, subscribing at once or, while the game is
 * still loading, from OnFinishLoading, and taking the click handler off on destruction.
 */
#include "progression/tutorial/SendEventByButtonClick.h"

#include "core/startup/GameController.h"
#include "progression/tutorial/SenderEvent.h"

void SendEventByButtonClick::Start() {
    GameController* controller = GameController::Instance();
    if (controller->FinishedLoading()) {
        Initialize();
    } else {
        controller->OnFinishLoading +=
            engine::Delegate<void()>::Bind<&SendEventByButtonClick::Initialize>(this);
    }
}

void SendEventByButtonClick::Initialize() {
    // Public as well as called from Start, so a repeat call must not add a second handler; without
    // a button listening_ stays false and a later call can still subscribe.
    if (listening_ || !targetButton) return;
    listening_ = true;
    targetButton->OnButtonClickEvent +=
        engine::Delegate<void()>::Bind<&SendEventByButtonClick::HandleWatchedEvent>(this);
}

void SendEventByButtonClick::HandleWatchedEvent() {
    SenderEvent::SendOnce(eventName, parameters, OneTimeEvent, this);
}

void SendEventByButtonClick::OnDestroy() {
    if (listening_ && targetButton)
        targetButton->OnButtonClickEvent -=
            engine::Delegate<void()>::Bind<&SendEventByButtonClick::HandleWatchedEvent>(this);
    listening_ = false;
}
