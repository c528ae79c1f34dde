/*
 * Runs a window's show and hide transitions and reports their progress through events and a
 * completion callback. ShowAnimation and HideAnimation each raise a start event, fade the
 * background, take a new number from transitionRun_ and choose the movement by type: a tween on
 * the window, a change made behind the screen overlay, or a jump. The end comes back through
 * CompleteShow or CompleteHide, which only the newest transition may reach. A type or a negative
 * time that starts no movement brings no completion. The reselect pulse stands apart: it takes no
 * number and reports no end.
 */
#include "presentation/windows/MenuBase.h"

#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "presentation/windows/ScreenEffectsManager.h"

namespace TesseraFramework {

namespace {

using engine::tween::Ease;

// Fades the overlay, or does the step at once when the game has no overlay.
void OverlayStep(float alpha, float duration, ScreenEffectsManager::Callback then, float delay) {
    if (ScreenEffectsManager* overlay = ScreenEffectsManager::Instance()) {
        overlay->OverlayFadeTo(alpha, duration, std::move(then), delay);
    } else if (then) {
        // Without an overlay the duration and delay are dropped, and the step has run before this
        // returns.
        then();
    }
}

// Window transitions run on unscaled time, belong to the window's object (so KillTweens stops
// them) and finish the show or hide when they end.
void RunTransition(engine::tween::Tween tween, Ease ease, float delay, const engine::Object* owner,
                   const MenuBase::Callback& complete) {
    tween.SetEase(ease).SetUpdate(true).SetDelay(delay).SetTarget(owner).OnComplete(complete);
}

}  // namespace

engine::ui::RectTransform* MenuBase::Target() {
    // Looked up on first need and kept; it can still be null, so callers test the result.
    if (!TargetAnimation) TargetAnimation = GetComponent<engine::ui::RectTransform>();
    return TargetAnimation.get();
}

engine::ui::CanvasGroup* MenuBase::CanvasGroup() {
    if (!myCanvasGroup) myCanvasGroup = GetComponent<engine::ui::CanvasGroup>();
    return myCanvasGroup.get();
}

bool MenuBase::IsCanvasActive() const { return myCanvas && myCanvas->enabled(); }

void MenuBase::KillTweens() { engine::tween::TweenManager::Kill(gameObject(), false); }

void MenuBase::SetInteractable(bool value) {
    if (auto* group = CanvasGroup()) group->SetInteractable(value);
}

void MenuBase::SetAnimatorsEnabled(bool value) {
    for (auto& animator : windowAnimators)
        if (animator) animator->SetEnabled(value);
}

void MenuBase::SetBackgroundAlpha(float alpha) {
    if (backgroundCanvasGroup) backgroundCanvasGroup->SetAlpha(alpha);
}

void MenuBase::SetScale(float s) {
    if (auto* target = Target()) target->SetLocalScale({s, s, s});
}

void MenuBase::SnapToShowingPosition() {
    if (auto* target = Target()) target->SetAnchoredPosition({menuShowingPosition.x, menuShowingPosition.y});
}

void MenuBase::FadeBackground(float alpha, float animationTime) {
    if (!backgroundCanvasGroup) return;
    // A zero or negative time sets the alpha at once, even where the window's own movement does
    // not start.
    if (animationTime > 0.0f) {
        engine::tween::DOFade(backgroundCanvasGroup.get(), alpha, animationTime)
            .SetUpdate(true)
            .SetTarget(gameObject());
    } else {
        SetBackgroundAlpha(alpha);
    }
}

void MenuBase::CompleteShow(const Callback& OnComplete) {
    // Listeners of the finish event run before the caller's own callback.
    HandleCompleteShowAnimation();
    if (OnComplete) OnComplete();
}

void MenuBase::CompleteHide(const Callback& OnComplete) {
    // Cleared first, so finish listeners no longer see the window as hiding.
    hiding_ = false;
    HandleCompleteHideAnimation();
    if (OnComplete) OnComplete();
}

void MenuBase::HandleCompleteShowAnimation() { OnFinishShowingEvent.Invoke(); }

void MenuBase::HandleCompleteHideAnimation() {
    // The canvas goes off before the event, so listeners already find IsCanvasActive false.
    if (myCanvas) myCanvas->SetEnabled(false);
    SetAnimatorsEnabled(false);
    OnFinishHidingEvent.Invoke();
}

void MenuBase::ShowAnimation(float animationTime, UITransitionType animationType, float showDelay,
                             Callback OnComplete) {
    hiding_ = false;
    OnStartShowingEvent.Invoke();
    FadeBackground(backgroundTargetAlpha, animationTime);
    // The overlay's fades are not the window's tweens: a step of an earlier show or hide may
    // still call back. Each transition has its number, and a stale step does nothing.
    const uint64_t run = ++transitionRun_;
    // If this show is number 5 and a hide then takes 6, a late overlay callback compares 5 with 6
    // and completes nothing.
    auto complete = Callback::Bind(this, [this, run, OnComplete] {
        if (run == transitionRun_) CompleteShow(OnComplete);
    });
    engine::ui::RectTransform* target = Target();
    switch (animationType) {
        case UITransitionType::ScaleChange:
            // Zero is a valid time here; only a negative one starts no tween, and then complete is
            // not called. The scale grows from whatever it is now, normally the 0 that an earlier
            // hide left.
            if (animationTime >= 0.0f && target != nullptr) {
                RunTransition(engine::tween::DOScale(target, engine::Vector3{1, 1, 1}, animationTime),
                              Ease::OutBack, showDelay, gameObject(), complete);
            }
            break;
        case UITransitionType::FromHiddenPosition:
            if (target == nullptr) break;
            // An earlier hide by scale or overlay leaves the scale at 0, and the window would
            // slide in unseen.
            target->SetLocalScale({1, 1, 1});
            target->SetLocalPosition(windowHiddenPosition());
            if (animationTime >= 0.0f) {
                RunTransition(
                    engine::tween::DOAnchorPos(
                        target, engine::Vector2{menuShowingPosition.x, menuShowingPosition.y}, animationTime),
                    Ease::OutBack, showDelay, gameObject(), complete);
            }
            break;
        case UITransitionType::OverlayScreen:
            if (animationTime >= 0.0f) {
                // The window is put in place only once the overlay is fully opaque, so the player
                // doesn't see it jump. The overlay then clears in 0.7 of the time: 0.5 seconds to
                // cover, 0.35 to uncover. The delay applies to the first half alone.
                OverlayStep(1.0f, animationTime,
                            Callback::Bind(this,
                                           [this, run, animationTime, complete] {
                                               if (run != transitionRun_) return;
                                               SetScale(1.0f);
                                               SnapToShowingPosition();
                                               OverlayStep(0.0f, 0.7f * animationTime, complete, 0.0f);
                                           }),
                            showDelay);
            }
            break;
        case UITransitionType::Instant:
            SetScale(1.0f);
            SnapToShowingPosition();
            // The finish event and callback run before ShowAnimation returns, whatever time and
            // delay were given.
            complete();
            break;
        default:
            // Default and None reach here only when nobody replaced them: the show never ends.
            break;
    }
}

void MenuBase::HideAnimation(float animationTime, UITransitionType animationType, Callback OnComplete) {
    // Set before the listeners run, so one of them can tell the window is on its way out.
    hiding_ = true;
    OnStartHidingEvent.Invoke();
    // Uses the same time as the window, so a hide by tween and its background end together.
    FadeBackground(0.0f, animationTime);
    const uint64_t run = ++transitionRun_;
    auto complete = Callback::Bind(this, [this, run, OnComplete] {
        if (run == transitionRun_) CompleteHide(OnComplete);
    });
    engine::ui::RectTransform* target = Target();
    bool ends = false;
    switch (animationType) {
        // Default hides by scale here, whereas ShowAnimation gives it no movement.
        case UITransitionType::Default:
        case UITransitionType::ScaleChange:
            if (animationTime >= 0.0f && target != nullptr) {
                RunTransition(engine::tween::DOScale(target, engine::Vector3{0, 0, 0}, animationTime),
                              Ease::InBack, 0.0f, gameObject(), complete);
                // Records that the tween will call complete later, so hiding_ must stay true until
                // CompleteHide clears it.
                ends = true;
            }
            break;
        case UITransitionType::FromHiddenPosition:
            if (target == nullptr) break;
            // The slide out begins from the showing place, even if an earlier move was cut short.
            SnapToShowingPosition();
            if (animationTime >= 0.0f) {
                RunTransition(engine::tween::DOLocalMove(target, windowHiddenPosition(), animationTime),
                              Ease::InBack, 0.0f, gameObject(), complete);
                ends = true;
            }
            break;
        case UITransitionType::OverlayScreen:
            if (animationTime >= 0.0f) {
                OverlayStep(1.0f, animationTime,
                            Callback::Bind(this,
                                           [this, run, animationTime, complete] {
                                               if (run != transitionRun_) return;
                                               // The window vanishes while the overlay is opaque;
                                               // the hide completes only after the overlay has
                                               // cleared again.
                                               SetScale(0.0f);
                                               OverlayStep(0.0f, 0.7f * animationTime, complete, 0.0f);
                                           }),
                            0.0f);
                // Without an overlay both steps have already run by now, and CompleteHide has
                // cleared hiding_ itself.
                ends = true;
            }
            break;
        case UITransitionType::Instant:
            SetScale(0.0f);
            // Completes on the spot, so ends stays false and nothing is left to wait for.
            complete();
            break;
        default:
            break;  // None: the window stays where it is
    }
    // A hide that never ends (None, no time) leaves the window where it is: not hiding.
    if (!ends) hiding_ = false;
}

void MenuBase::ReselectFeedback(float animationTime, UITransitionType animationType, float animDelay,
                                Callback OnComplete) {
    ReselectAnimation(animationTime, animationType, animDelay, std::move(OnComplete));
}

void MenuBase::ReselectAnimation(float animationTime, UITransitionType animationType, float animDelay,
                                 Callback OnComplete) {
    (void)OnComplete;  // a pulse tells nobody when it ends
    // Comes before the type check, so even a reselect that draws no pulse stops the tweens running
    // on this window.
    KillTweens();
    engine::ui::RectTransform* target = Target();
    if (animationType != UITransitionType::ScaleChange || animationTime < 0.0f || target == nullptr) return;
    const engine::Vector3 pulse = engine::Vector3{1, 1, 1} * 1.02f;
    // Two yoyo loops make one trip out and one back: a window at scale 1 grows to 1.02 and returns
    // to 1.
    engine::tween::DOScale(target, pulse, animationTime)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .SetDelay(animDelay)
        .SetLoops(2, engine::tween::LoopType::Yoyo)
        .SetTarget(gameObject());
}

}  // namespace TesseraFramework
