/*
 * Shows and hides a window by driving the canvas, animators, tweens and sound around animations
 * inherited from MenuBase. Initialize puts the window in its hidden state and sets Initialized,
 * which both Awake and Show test, so whichever comes first does the work. Show then wakes the
 * object and starts the animation, and Hide starts the way back.
 */
#include "presentation/windows/MenuWindow.h"

#include "engine/base/Text.h"
#include "engine/runtime/GameObject.h"
#include "presentation/windows/WindowAudio.h"

namespace TesseraFramework {

void MenuWindow::Awake() {
    if (!Initialized) Initialize();
}

void MenuWindow::Initialize() {
    if (myCanvas) myCanvas->SetEnabled(false);
    SetAnimatorsEnabled(false);
    SetInteractable(false);
    SetScale(0.0f);
    if (auto* target = Target()) {
        // The authored position is recorded as the one to return to when shown, so the object must
        // still stand there at this point.
        const engine::Vector2 shown = target->anchoredPosition();
        menuShowingPosition = {shown.x, shown.y, 0.0f};
    }
    SetBackgroundAlpha(0.0f);
    Initialized = true;
}

void MenuWindow::Show(float animationTime, UITransitionType animationType, float showDelay,
                      Callback OnComplete) {
    // An Awake that runs on the activation below then finds Initialized set and does not hide the
    // window again.
    if (!Initialized) Initialize();
    engine::GameObject* go = gameObject();
    if (!go->activeSelf()) go->SetActive(true);
    if (engine::Transform* parent = go->transform()->parent()) {
        engine::GameObject* parentObject = parent->gameObject();
        if (!parentObject->activeSelf()) parentObject->SetActive(true);
    }
    if (myCanvas) myCanvas->SetEnabled(true);
    SetAnimatorsEnabled(true);
    // Comes before ShowAnimation, so that an unfinished hide does not go on working against the
    // new animation.
    KillTweens();
    ShowAnimation(animationTime, animationType, showDelay, std::move(OnComplete));
    SetInteractable(true);
    if (!engine::text::IsNullOrWhiteSpace(openWindowSound)) WindowAudio::PlaySoundEffect(openWindowSound);
    if (!engine::text::IsNullOrWhiteSpace(musicToPlayWhenOpen))
        WindowAudio::ChangeMusic(musicToPlayWhenOpen, 0.5f);
}

void MenuWindow::Hide(float animationTime, UITransitionType animationType, Callback OnComplete) {
    KillTweens();
    HideAnimation(animationTime, animationType, std::move(OnComplete));
    // Input goes off as soon as the hide starts, not when its animation ends.
    SetInteractable(false);
    if (changeMusicWhenClosed) WindowAudio::ReturnToMainMusic();
}

void MenuWindow::HandleCompleteHideAnimation() { MenuBase::HandleCompleteHideAnimation(); }

}  // namespace TesseraFramework
