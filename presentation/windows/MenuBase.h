#pragma once

#include <cstdint>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "presentation/windows/UITransitionType.h"

namespace TesseraFramework {

// What windows and popups share: the four show and hide events and the six transitions, all
// on unscaled time so they play while the game is paused.
class MenuBase : public engine::MonoBehaviour {
public:
    using MenuBaseEvent = engine::Event<void()>;
    using Callback = engine::Delegate<void()>;

    MenuBaseEvent OnStartShowingEvent;
    MenuBaseEvent OnFinishShowingEvent;
    MenuBaseEvent OnStartHidingEvent;
    MenuBaseEvent OnFinishHidingEvent;
    UITransitionType myDefaultAnimation = UITransitionType::Default;
    engine::Ref<engine::ui::RectTransform> TargetAnimation;
    engine::Ref<engine::ui::Canvas> myCanvas;
    engine::Ref<engine::ui::CanvasGroup> myCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> backgroundCanvasGroup;
    float backgroundTargetAlpha = 0.9f;
    engine::Vector3 menuShowingPosition{};
    std::string ID = "WindowName";
    engine::Vector3 hiddenPositionOffset{0.0f, -800.0f, 0.0f};
    bool IsFullscreenWindow = false;
    std::vector<engine::Ref<engine::anim::Animator>> windowAnimators;
    bool Initialized = false;

    virtual void Show(float animationTime, UITransitionType animationType, float showDelay,
                      Callback OnComplete = {}) = 0;
    virtual void Hide(float animationTime, UITransitionType animationType, Callback OnComplete = {}) = 0;
    virtual void ReselectFeedback(float animationTime, UITransitionType animationType, float animDelay,
                                  Callback OnComplete = {});
    virtual void Initialize() = 0;
    virtual void HandleCompleteShowAnimation();
    virtual void HandleCompleteHideAnimation();

    void ShowAnimation(float animationTime, UITransitionType animationType, float showDelay,
                       Callback OnComplete = {});
    void HideAnimation(float animationTime, UITransitionType animationType, Callback OnComplete = {});
    void ReselectAnimation(float animationTime, UITransitionType animationType, float animDelay,
                           Callback OnComplete = {});

    engine::Vector3 windowHiddenPosition() const { return menuShowingPosition + hiddenPositionOffset; }
    bool IsCanvasActive() const;
    // From the start of a hide that will end until it ends or a show takes over.
    bool IsHiding() const { return hiding_; }
    // The rectangle the transitions move; the component's own when none is set.
    engine::ui::RectTransform* Target();
    // The canvas group on the component's own object when none is set.
    engine::ui::CanvasGroup* CanvasGroup();

protected:
    // Stops the transitions running on this window or popup, without completing them.
    void KillTweens();
    void SetInteractable(bool value);
    void SetAnimatorsEnabled(bool value);
    void SetBackgroundAlpha(float alpha);
    void SetScale(float s);
    void SnapToShowingPosition();

private:
    // Counts the shows and hides started; a callback of an earlier one is stale.
    uint64_t transitionRun_ = 0;
    bool hiding_ = false;
    // Fades the background to the alpha over the time, or sets it at once when the time is not
    // positive.
    void FadeBackground(float alpha, float animationTime);
    void CompleteShow(const Callback& OnComplete);
    void CompleteHide(const Callback& OnComplete);
};

}  // namespace TesseraFramework
