/*
 * Asks the camera to bring a point into view when a watched condition is true or a tutorial step
 * is completed. Both triggers end in FocusTarget::Focus, which refreshes the point from its
 * transform before calling the camera. The condition variant remembers its use in a member, while
 * the step variant consults a saved bool. The step variant also waits until the game has finished
 * loading before it reads the step and subscribes to it.
 */
#include "progression/tutorial/FocusIfNotVisibleByCondition.h"

#include "core/save/SaveManager.h"
#include "core/startup/GameController.h"
#include "farm/camera/MoveCameraController.h"

void FocusTarget::Focus() {
    if (engine::Transform* t = targetTransform.get()) {
        const engine::Vector3 p = t->position();
        // Overwrites the stored point, so when no transform is available the last stored point is
        // used instead.
        targetPosition = {p.x, p.y};
    }
    MoveCameraController* camera = MoveCameraController::instance();
    if (camera == nullptr) return;
    camera->FocusIfNotVisible({targetPosition.x, targetPosition.y, 0.0f}, up, right, down, left, centerX,
                              centerY);
}

void FocusIfNotVisibleByCondition::_handleWatchedEvent() {
    if (calledAction && !canBeRepeated) return;
    if (!ReadCondition()) return;
    focus.Focus();
    calledAction = true;
}

void FocusIfNotVisibleByTutorialStep::Start() {
    GameController* controller = GameController::Instance();
    if (controller->FinishedLoading()) {
        Initialize();
    } else {
        controller->OnFinishLoading +=
            engine::Delegate<void()>::Bind<&FocusIfNotVisibleByTutorialStep::Initialize>(this);
    }
}

void FocusIfNotVisibleByTutorialStep::Initialize() {
    // A second call must not subscribe again, or one completion would run the handler twice.
    if (listening_) return;
    // Covers a step completed before the subscription below exists, whose event would otherwise be
    // missed.
    HandleWatchedEvent();
    if (!tutorialStep) return;
    listening_ = true;
    tutorialStep->OnCompleteTutorialStep +=
        engine::Delegate<void()>::Bind<&FocusIfNotVisibleByTutorialStep::HandleWatchedEvent>(this);
}

void FocusIfNotVisibleByTutorialStep::HandleWatchedEvent() {
    if (!tutorialStep || !tutorialStep->IsCompleted()) return;
    const bool done = DuvorOvudoreva::SaveManager::ExistPersistentVariable(actionName) &&
                      DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(actionName, false);
    if (done && OneTimeAction) return;
    focus.Focus();
    if (DuvorOvudoreva::SaveManager::ExistPersistentVariable(actionName))
        DuvorOvudoreva::SaveManager::SetPersistentVariable(actionName, true);
}

void FocusIfNotVisibleByTutorialStep::OnDestroy() {
    if (listening_ && tutorialStep)
        tutorialStep->OnCompleteTutorialStep -=
            engine::Delegate<void()>::Bind<&FocusIfNotVisibleByTutorialStep::HandleWatchedEvent>(this);
    listening_ = false;
}
