#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "presentation/audio/PanelOptions.h"

// The scene controller of a menu scene (build index 1) and its game scene (build index 2) built on
// the music package: music per scene, the click sound, the options panel, and the scene changes
// behind a black screen.
class SceneOptions : public engine::MonoBehaviour {
public:
    static constexpr int kMenuSceneBuildIndex = 1;
    static constexpr int kGameSceneBuildIndex = 2;

    // A full-screen black image with the triggers "toTransparent" and "toOpaque".
    engine::Ref<engine::anim::Animator> blackscreenAnimator;
    // The state of that animator holding the fade; its length times the scene change.
    std::string fadeToTransparentAnimationClip;
    engine::Ref<PanelOptions> panelOptions;

    bool IsInMainMenu() const;
    void PlayMusic();
    void StartGame(bool flag);
    void LoadGame();
    void LoadMainMenu();
    // Names the scene's buttons call by, registered at start-up (the game's module list).
    static void RegisterInvokables();
    void LoadGameScene();
    void LoadMenuScene();
    void DisplayOptionsMenu(bool flag);
    // An index outside the playlist is a programming error (ArgumentOutOfRangeException).
    void PlaySoundInPlaylist(int index);
    void QuitGame();
    void Exit();

protected:
    void Awake() override;
    void Start() override;

private:
    float FadeLength() const;
    void PlayClick();
    void Fire(const char* trigger);
};
