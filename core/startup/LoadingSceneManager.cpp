/*
 * Swaps scenes in two stages that pass work on through static state. HandOver, on a host object of
 * its own, brings in the loading screen; LoadRoutine, on the component inside that screen, then
 * brings in the requested scene. Both load additively with activation held, wait for WaitingEvent
 * to clear, make the new scene active, give it a frame and unload the old one. LoadingScene serves
 * as the lock between stages, and WaitingEvent as the gate that a finished fade opens.
 */
#include "core/startup/LoadingSceneManager.h"

#include <memory>

#include "core/startup/RoutineHostComponent.h"
#include "engine/base/Delegate.h"
#include "engine/base/Mathf.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/AsyncOperation.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneManager.h"
#include "presentation/windows/ScreenEffectsManager.h"

namespace {

// Kept outside the component because HandOver runs without one and the two stages belong to
// different scenes.
struct Shared {
    bool WaitingEvent = false;
    std::string SceneToLoad;
    bool LoadingScene = false;
};

Shared& S() {
    static Shared shared;
    return shared;
}

// Puts back a free lock, an open gate and an empty scene name.
const engine::AutoReset kReset{engine::QualifiedTypeName<LoadingSceneManager>(), [] { S() = Shared{}; }};

}  // namespace

// Reads false for a moment between the two stages, after HandOver frees the lock and before
// LoadRoutine takes it.
bool LoadingSceneManager::IsLoading() { return S().LoadingScene; }
bool LoadingSceneManager::IsWaitingEvent() { return S().WaitingEvent; }
void LoadingSceneManager::IsWaitingEvent(bool value) { S().WaitingEvent = value; }
// Refers to the shared string, which the next hand-over replaces; copy it to keep it.
const std::string& LoadingSceneManager::SceneToLoad() { return S().SceneToLoad; }

void LoadingSceneManager::LoadSceneWithLoadingScreen(std::string sceneToLoad, bool waitingEvent) {
    engine::GameObject* go = engine::GameObject::Create(std::string("Loading ") + LOADING_SCENE_NAME);
    // Its routine unloads the scene it was started from, so it lives outside every scene.
    engine::Object::DontDestroyOnLoad(go);
    auto* host = go->AddComponent<RoutineHostComponent>();
    host->StartRoutine(HandOver(std::move(sceneToLoad), waitingEvent, go));
}

// The string is taken by value so that it lives in the coroutine across its waits. The host is a
// Ref because it may be gone by the time it is to be destroyed.
engine::Routine LoadingSceneManager::HandOver(std::string sceneToLoad, bool waitingEvent,
                                              engine::Ref<engine::GameObject> host) {
    while (S().LoadingScene) co_await engine::NextFrame{};
    // Written only once the lock is free, so a queued request cannot change the target of the one
    // still running.
    S().WaitingEvent = waitingEvent;
    S().SceneToLoad = std::move(sceneToLoad);
    S().LoadingScene = true;
    const engine::Scene previous = engine::SceneManager::GetActiveScene();

    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(LOADING_SCENE_NAME, engine::LoadSceneMode::Additive);
    // Without freeing the lock here, every later hand-over would wait for ever.
    if (!load) {
        S().LoadingScene = false;
        if (host) engine::Object::Destroy(host.get());
        co_return;
    }
    load->SetAllowSceneActivation(false);
    while (S().WaitingEvent) co_await engine::NextFrame{};
    load->SetAllowSceneActivation(true);
    while (!load->isDone()) co_await engine::NextFrame{};
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(LOADING_SCENE_NAME));

    co_await engine::NextFrame{};
    if (previous.IsValid() && previous.isLoaded()) engine::SceneManager::UnloadSceneAsync(previous);
    // This is what lets LoadRoutine go on: it may already have started, and waits while the lock
    // is held.
    S().LoadingScene = false;
    // The hand-over is over; its host goes with it at the end of the frame.
    if (host) engine::Object::Destroy(host.get());
}

void LoadingSceneManager::Start() { StartRoutine(LoadRoutine()); }

void LoadingSceneManager::UpdateBar(float progress) {
    // A load whose activation is held stops at 0.9, so that counts as full: 0.45 gives 0.5 and 0.9
    // gives 1. After activation 1.0 would give 1.11, hence the clamp.
    if (progressBar) progressBar->SetFillAmount(engine::Mathf::Clamp01(progress / 0.9f));
}

engine::Routine LoadingSceneManager::LoadRoutine() {
    while (S().LoadingScene) co_await engine::NextFrame{};
    if (ScreenEffectsManager* overlay = ScreenEffectsManager::Instance())
        overlay->OverlayFadeTo(0, OverlayAnimationTime, {}, 0.3f);

    // Replaces the caller's gate with this screen's own setting; with WaitForEvent false the scene
    // comes in as soon as it has loaded.
    S().WaitingEvent = WaitForEvent;
    S().LoadingScene = true;
    // By now this is the loading screen, since HandOver made it the active scene.
    const engine::Scene previous = engine::SceneManager::GetActiveScene();
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(S().SceneToLoad, engine::LoadSceneMode::Additive);
    if (!load) {
        S().LoadingScene = false;
        co_return;
    }
    load->SetAllowSceneActivation(false);
    if (progressBar) progressBar->SetFillAmount(0.0f);

    while (S().WaitingEvent) {
        UpdateBar(load->progress());
        co_await engine::NextFrame{};
    }
    load->SetAllowSceneActivation(true);
    while (!load->isDone()) {
        UpdateBar(load->progress());
        co_await engine::NextFrame{};
    }
    // Objects created from here on go into the new scene; in the loading screen they would be
    // unloaded with it.
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(S().SceneToLoad));

    co_await engine::NextFrame{};
    // Has to come before the unload, which ends this routine; a lock still held then would block
    // the next hand-over.
    S().LoadingScene = false;
    // Last: unloading the loading screen ends this routine with it.
    if (previous.IsValid() && previous.isLoaded()) engine::SceneManager::UnloadSceneAsync(previous);
}

void LoadingSceneManager::OnFinishLoadingScreenAnimation() {
    if (ScreenEffectsManager* overlay = ScreenEffectsManager::Instance()) {
        overlay->OverlayFadeTo(1, OverlayAnimationTime,
                               engine::Delegate<void()>::Bind<&LoadingSceneManager::ClearWaitingEvent>(this),
                               0.3f);
    } else {
        // With no overlay there is no fade to call back, so the gate opens at once and the load
        // does not hang.
        ClearWaitingEvent();
    }
}
