/*
 * Builds one path tween on first enable and reuses it: enabling restarts it, disabling pauses it,
 * destruction kills it. Its completion callback can start a delayed restart.
 */
#include "progression/tutorial/DragHandTutorialManager.h"

#include "engine/tween/TweenShortcuts.h"

void DragHandTutorialManager::EnsureTween() {
    // An active tween is kept, so later changes to the path or duration don't reach it.
    if (tween_.IsActive() || !target.hand || target.waypoints.empty()) return;
    target.hand->SetLocalPosition(target.waypoints.front());
    tween_ = engine::tween::DOLocalPath(target.hand.get(), target.waypoints, target.duration)
                 .SetEase(target.ease)
                 .SetAutoKill(false)
                 .OnComplete([self = engine::Ref<DragHandTutorialManager>(this)] {
                     if (self) self->OnComplete();
                 });
}

void DragHandTutorialManager::OnEnable() {
    EnsureTween();
    if (tween_.IsActive()) tween_.Restart();
}

void DragHandTutorialManager::OnDisable() {
    if (tween_.IsActive()) tween_.Pause();
}

void DragHandTutorialManager::OnDestroy() {
    if (tween_.IsActive()) tween_.Kill();
}

void DragHandTutorialManager::OnComplete() {
    if (!restartOnComplete || !isActiveAndEnabled()) return;
    StartRoutine(RestartAfterDelay(restartDelay));
}

engine::Routine DragHandTutorialManager::RestartAfterDelay(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // The tween may have been killed during the wait.
    if (tween_.IsActive()) tween_.Restart();
}
