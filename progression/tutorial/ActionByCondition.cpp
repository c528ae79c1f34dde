#include "progression/tutorial/ActionByCondition.h"

#include "core/startup/GameController.h"
#include "engine/base/ResetRegistry.h"

namespace TesseraFramework::Tutorial {

namespace {
const engine::AutoReset kReset{engine::QualifiedTypeName<TesseraFramework::Tutorial::ActionByCondition>(),
                               [] { ActionByCondition::isApplicationQuitting = false; }};
}  // namespace

void ActionByCondition::OnEnable() {
    if (initialized_) return;
    GameController* controller = GameController::Instance();
    if (controller->FinishedLoading()) {
        BeginInitRoutine();
        return;
    }
    if (waitingForLoading_) return;
    waitingForLoading_ = true;
    controller->OnFinishLoading += engine::Delegate<void()>::Bind<&ActionByCondition::Initialize>(this);
}

void ActionByCondition::Initialize() {
    // Loading may end while the component is switched off; its next enable starts it then.
    if (!isActiveAndEnabled() || initialized_) return;
    BeginInitRoutine();
}

void ActionByCondition::BeginInitRoutine() {
    initialized_ = true;
    initRoutine_ = StartRoutine(InitRoutine());
}

engine::Routine ActionByCondition::InitRoutine() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    HandleWatchedEvent();
    if (conditional && !subscribed_) {
        conditional->OnConditionUpdate += WatchedHandler();
        subscribed_ = true;
    }
}

void ActionByCondition::OnDisable() {
    // A routine outlives a disabled behaviour; left running it would subscribe a switched-off
    // action, and the next enable would add a second subscription.
    StopRoutine(initRoutine_);
    initRoutine_ = {};
    Unsubscribe();
    initialized_ = false;
}

void ActionByCondition::OnDestroy() { Unsubscribe(); }

void ActionByCondition::OnApplicationQuit() { isApplicationQuitting = true; }

void ActionByCondition::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (conditional) conditional->OnConditionUpdate -= WatchedHandler();
}

bool ActionByCondition::ReadCondition() {
    if (!conditional) return false;
    conditional->Initialize();
    return conditional->LastResult();
}

}  // namespace TesseraFramework::Tutorial
