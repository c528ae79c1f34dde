#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"

// The loading screen between the title and the game. A hand-over brings it in over the current
// scene; once there it loads the scene asked for and lets it in when its animation has faded the
// overlay in, so the player never sees a half-loaded scene. One hand-over runs at a time.
class LoadingSceneManager : public engine::MonoBehaviour {
public:
    static constexpr const char* LOADING_SCENE_NAME = "LoadingScreen";

    bool WaitForEvent = true;
    float OverlayAnimationTime = 1.0f;
    engine::Ref<engine::ui::Image> progressBar;

    // Brings in the loading screen, which then loads sceneToLoad. With waitingEvent the loading
    // screen is held until IsWaitingEvent is cleared (by the calling scene's closing fade).
    static void LoadSceneWithLoadingScreen(std::string sceneToLoad, bool waitingEvent);

    static bool IsLoading();
    static bool IsWaitingEvent();
    static void IsWaitingEvent(bool value);
    static const std::string& SceneToLoad();

    // Animation event of the loading screen: fade the overlay in, then let the scene in.
    void OnFinishLoadingScreenAnimation();

protected:
    void Start() override;

private:
    static engine::Routine HandOver(std::string sceneToLoad, bool waitingEvent,
                                    engine::Ref<engine::GameObject> host);
    engine::Routine LoadRoutine();
    void UpdateBar(float progress);
    void ClearWaitingEvent() { IsWaitingEvent(false); }
};
