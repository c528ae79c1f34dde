/*
 * Drives the menu and game scenes: their music, panels, click sounds and the black screen between
 * them. A scene change starts the new music and the fade to opaque first, then loads the scene
 * through a delayed Invoke. In the loaded scene Start sets the playlist, fades back to transparent
 * and starts music if none is playing.
 */
#include "presentation/audio/SceneOptions.h"

#include <string>

#include "engine/audio/MusicPlayer.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/SceneManager.h"

using engine::audio::MusicPlayer;
using engine::audio::MusicTransition;

namespace {

constexpr float kSceneMusicFade = 2.0f;

int ActiveBuildIndex() { return engine::SceneManager::GetActiveScene().buildIndex(); }

}  // namespace

// Invoke finds its method by these strings, so they must match the ones LoadGame and LoadMainMenu
// pass.
void SceneOptions::RegisterInvokables() {
    engine::MonoBehaviour::RegisterInvokable("LoadGameScene", &SceneOptions::LoadGameScene);
    engine::MonoBehaviour::RegisterInvokable("LoadMenuScene", &SceneOptions::LoadMenuScene);
}

void SceneOptions::Awake() { panelOptions = GetComponent<PanelOptions>(); }

void SceneOptions::Start() {
    MusicPlayer* package = MusicPlayer::Instance();
    if (IsInMainMenu()) {
        package->ClearPlaylist();
    } else {
        package->LoadPlaylist("Playlist");
    }
    Fire("toTransparent");
    PlayMusic();
}

bool SceneOptions::IsInMainMenu() const { return ActiveBuildIndex() == kMenuSceneBuildIndex; }

// The clip stays null in scenes other than game and menu, so nothing is started there. Music that
// is already playing is left alone, so a cross-fade still under way is not started over.
void SceneOptions::PlayMusic() {
    const int index = ActiveBuildIndex();
    std::shared_ptr<engine::audio::AudioClip> clip;
    if (index == kGameSceneBuildIndex) clip = MusicPlayer::LoadClip("GameMusic");
    if (index == kMenuSceneBuildIndex) clip = MusicPlayer::LoadClip("MenuMusic");
    MusicPlayer* package = MusicPlayer::Instance();
    if (clip && !package->IsMusicPlaying()) package->PlayMusic(clip);
}

// The flag picks the direction: true goes to the game, false back to the main menu.
void SceneOptions::StartGame(bool flag) {
    PlayClick();
    if (flag) {
        LoadGame();
    } else {
        LoadMainMenu();
    }
}

void SceneOptions::LoadGame() {
    MusicPlayer::Instance()->PlayMusic(MusicPlayer::LoadClip("GameMusic"), MusicTransition::CrossFade,
                                       kSceneMusicFade);
    if (panelOptions) panelOptions->HideMainMenu();
    Fire("toOpaque");
    // The load waits for the length of the black screen's fade state, not for the two-second music
    // fade. Without an animator the delay is 0.
    Invoke("LoadGameScene", FadeLength());
}

void SceneOptions::LoadMainMenu() {
    MusicPlayer::Instance()->PlayMusic(MusicPlayer::LoadClip("MenuMusic"), MusicTransition::CrossFade,
                                       kSceneMusicFade);
    if (panelOptions) panelOptions->HidePauseMenu();
    Fire("toOpaque");
    Invoke("LoadMenuScene", FadeLength());
}

void SceneOptions::LoadGameScene() { engine::SceneManager::LoadScene(kGameSceneBuildIndex); }

void SceneOptions::LoadMenuScene() { engine::SceneManager::LoadScene(kMenuSceneBuildIndex); }

void SceneOptions::DisplayOptionsMenu(bool flag) {
    PlayClick();
    if (!panelOptions) return;
    if (flag) {
        panelOptions->ShowOptionsMenu();
    } else {
        panelOptions->HideOptionsMenu();
    }
}

void SceneOptions::PlaySoundInPlaylist(int index) {
    MusicPlayer* package = MusicPlayer::Instance();
    const auto& list = package->playlist();
    // The sign is tested first, since the cast would turn -1 into a huge index. An index equal to
    // the size is refused too: a list of three takes 0 to 2.
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw engine::ArgumentOutOfRangeException("SceneOptions: the playlist has no clip at " +
                                                  std::to_string(index));
    package->PlaySound(list[static_cast<size_t>(index)], 1);
}

void SceneOptions::QuitGame() { PlayClick(); }

void SceneOptions::Exit() {}

// Gives the length of the state named by fadeToTransparentAnimationClip. A missing animator,
// controller or state gives 0, so the scene change still goes ahead, just without a wait.
float SceneOptions::FadeLength() const {
    if (!blackscreenAnimator) return 0.0f;
    const auto& controller = blackscreenAnimator->runtimeAnimatorController();
    if (!controller) return 0.0f;
    const int state = controller->FindState(fadeToTransparentAnimationClip);
    // FindState answers a negative index for an unknown name, so the test must come before the
    // cast and lookup.
    return state < 0 ? 0.0f : controller->states()[static_cast<size_t>(state)].length;
}

void SceneOptions::PlayClick() { MusicPlayer::Instance()->PlaySound(MusicPlayer::LoadClip("button"), 1); }

// The black screen is optional; without an animator the trigger is dropped and the caller carries
// on.
void SceneOptions::Fire(const char* trigger) {
    if (blackscreenAnimator) blackscreenAnimator->SetTrigger(trigger);
}
