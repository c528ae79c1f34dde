/*
 * Fades the darkening overlay in and out, and lets a watched condition choose which. Both
 * directions kill the image's running tween before going on, and `showing` records the direction
 * last asked for.
 */
#include "progression/tutorial/UnmaskUIController.h"

#include "engine/runtime/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

void UnmaskUIController::InitUnmask() {
    if (showing) return;
    showing = true;
    engine::ui::Image* screen = Screen.get();
    // A fade-out still running would switch the object off at its end, under the new fade-in.
    if (screen != nullptr) engine::tween::TweenManager::Kill(screen);
    gameObject()->SetActive(true);
    if (screen == nullptr) return;
    engine::Color c = screen->color();
    c.a = hiddenAlpha;
    screen->SetColor(c);
    engine::tween::DOFade(screen, showingAlpha, showTime).SetEase(engine::tween::Ease::OutBack);
}

void UnmaskUIController::Disable() {
    engine::ui::Image* screen = Screen.get();
    if (screen != nullptr) engine::tween::TweenManager::Kill(screen);
    // A second call during the fade-out lands here too and hides the overlay at once.
    if (!showing || screen == nullptr) {
        showing = false;
        gameObject()->SetActive(false);
        return;
    }
    showing = false;
    engine::Ref<engine::GameObject> self = gameObject();
    engine::tween::DOFade(screen, hiddenAlpha, hideTime)
        .SetEase(engine::tween::Ease::Linear)
        .OnComplete([self] {
            // The object may be destroyed before the fade ends.
            if (self) self->SetActive(false);
        });
}

void UnmaskUIByCondition::_handleWatchedEvent() {
    UnmaskUIController* overlay = target.get();
    if (overlay == nullptr) return;
    // With showUnmask false the overlay shows while the condition is false.
    if (ReadCondition() == showUnmask) {
        overlay->InitUnmask();
    } else {
        overlay->Disable();
    }
}
