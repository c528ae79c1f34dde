#include "presentation/windows/TooltipController.h"

#include "engine/base/Delegate.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

using engine::tween::TweenCallback;

void TooltipController::Awake() {
    if (tooltipParent) originalLocalPosition = tooltipParent->localPosition();
}

void TooltipController::SendTooltip() { SendTooltip(defaultMessage); }

void TooltipController::SendTooltip(const std::string& message) {
    // IsAnimating holds until the fade-out has ended, so whatever the last tooltip still has
    // running (its fade-in, its drift or its fade-out) is stopped here: two fades never drive
    // one alpha, and an old fade-out cannot end the new tooltip's IsAnimating.
    if (IsAnimating) KillTweens();
    IsAnimating = true;
    if (myCanvasGroup) myCanvasGroup->SetAlpha(0.0f);
    if (tooltipParent) tooltipParent->SetLocalPosition(originalLocalPosition);
    if (tooltipTxt) tooltipTxt->SetText(message);

    if (myCanvasGroup) engine::tween::DOFade(myCanvasGroup.get(), 1.0f, fadeTime);
    if (tooltipParent) {
        engine::tween::DOLocalMove(tooltipParent.get(), originalLocalPosition + idleMove, idleTime)
            .OnComplete(TweenCallback::Bind<&TooltipController::OnIdleMoveComplete>(this));
    } else {
        OnIdleMoveComplete();
    }
}

void TooltipController::OnIdleMoveComplete() {
    if (!myCanvasGroup) {
        IsAnimating = false;
        return;
    }
    engine::tween::DOFade(myCanvasGroup.get(), 0.0f, fadeTime)
        .OnComplete(TweenCallback::Bind<&TooltipController::OnFadeOutComplete>(this));
}

void TooltipController::OnFadeOutComplete() { IsAnimating = false; }

void TooltipController::KillTweens() {
    if (tooltipParent) engine::tween::TweenManager::Kill(tooltipParent.get());
    if (myCanvasGroup) engine::tween::TweenManager::Kill(myCanvasGroup.get());
}
