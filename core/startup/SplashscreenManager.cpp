/*
 * Asks for the game scene at once, then opens the loading gate when the title's closing fade
 * reports back, or directly if there is no overlay.
 */
#include "core/startup/SplashscreenManager.h"

#include "core/startup/LoadingSceneManager.h"
#include "engine/base/Delegate.h"
#include "presentation/windows/ScreenEffectsManager.h"

void SplashscreenManager::Start() {
    LoadingSceneManager::LoadSceneWithLoadingScreen(GameSceneName, WaitForSplashscreenEvent);
}

void SplashscreenManager::OnFinishSplashscreenAnimation() {
    ScreenEffectsManager* overlay = ScreenEffectsManager::Instance();
    if (overlay == nullptr) {
        ReleaseLoad();
        return;
    }
    engine::Color clear = OverlayColor;
    // The tint is set fully transparent first, so the fade starts from a clear screen.
    clear.a = 0.0f;
    overlay->OverlayColorTo(clear, 0);
    overlay->OverlayFadeTo(1, OverlayAnimationTime,
                           engine::Delegate<void()>::Bind<&SplashscreenManager::ReleaseLoad>(this), 0.3f);
}

void SplashscreenManager::ReleaseLoad() { LoadingSceneManager::IsWaitingEvent(false); }
