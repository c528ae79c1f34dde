/*
 * Runs the ticket counter through one cycle at a time: appear and rise, wait for the shown count,
 * sink, hide. A ticket update starts the cycle, the routine carries it on, and the end of the
 * sinking tween closes it. isMoving spans the whole cycle, not just the tweens.
 */
#include "economy/wallet/FurniTicketsUIController.h"

#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Delegate.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"

void FurniTicketsUIController::Start() {
    if (ticketsCanvasGroup) ticketsCanvasGroup->SetAlpha(0.0f);
    CurrencyManager* manager = CurrencyManager::Instance();
    currencyManager_ = manager;
    manager->OnRealTicketsUpdate +=
        engine::Delegate<void()>::Bind<&FurniTicketsUIController::HandleTicketsUpdate>(this);
    // Taken before any rise, so each cycle sinks back to the same height and the counter does not
    // drift.
    originalYPosition = transform()->localPosition().y;
}

void FurniTicketsUIController::OnDestroy() {
    if (CurrencyManager* manager = currencyManager_.get())
        manager->OnRealTicketsUpdate -=
            engine::Delegate<void()>::Bind<&FurniTicketsUIController::HandleTicketsUpdate>(this);
}

void FurniTicketsUIController::HandleTicketsUpdate() {
    // A second rise during a cycle would add another 50 units to a counter that is already up.
    if (isMoving) return;
    isMoving = true;
    if (ticketsCanvasGroup) ticketsCanvasGroup->SetAlpha(1.0f);
    engine::tween::DOLocalMoveY(transform(), transform()->localPosition().y + kRise, timeMoving)
        .SetEase(engine::tween::Ease::Linear);
    StartRoutine(WaitAndHide());
}

// The wait for the count looks again each frame and also ends if the manager is gone. The hiding
// delay then runs its fixed time, and later gains do not extend it. With timeMoving at 0.1 the
// counter sinks in 0.3 s.
engine::Routine FurniTicketsUIController::WaitAndHide() {
    while (currencyManager_ && currencyManager_->IsAddingFurniTicketsToUI()) co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{timeWaitingToHide};
    engine::tween::DOLocalMoveY(transform(), originalYPosition, timeMoving * 3.0f)
        .SetEase(engine::tween::Ease::Linear)
        .OnComplete(engine::Delegate<void()>::Bind<&FurniTicketsUIController::HandleHidden>(this));
}

void FurniTicketsUIController::HandleHidden() {
    if (ticketsCanvasGroup) ticketsCanvasGroup->SetAlpha(0.0f);
    // Cleared only at the rest height, from which the next rise is measured.
    isMoving = false;
}
