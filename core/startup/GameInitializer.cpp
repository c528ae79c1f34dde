#include "core/startup/GameInitializer.h"

#include "core/startup/GameController.h"
#include "engine/base/Delegate.h"
#include "presentation/windows/ScreenEffectsManager.h"

void GameInitializer::Start() { StartRoutine(Begin()); }

engine::Routine GameInitializer::Begin() {
    if (ScreenEffectsManager* overlay = ScreenEffectsManager::Instance()) overlay->OverlayFadeTo(1, 0, {}, 0);
    co_await engine::NextFrame{};
    GameController::Instance()->Initialize();
    // Bound to this component, so the handler falls silent once the game scene is gone.
    engine::SceneManager::sceneLoaded +=
        engine::Delegate<void(engine::Scene, engine::LoadSceneMode)>::Bind<&GameInitializer::OnSceneLoaded>(
            this);
    // The managers may still be loading; the farm waits for them on its own.
    if (ScreenEffectsManager* overlay = ScreenEffectsManager::Instance())
        overlay->OverlayFadeTo(0, 0.5f, {}, 0.3f);
}

void GameInitializer::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    if (scene.name() != mainSceneName) return;
    if (ScreenEffectsManager* overlay = ScreenEffectsManager::Instance())
        overlay->OverlayFadeTo(0, 0.5f, {}, 0.3f);
}
