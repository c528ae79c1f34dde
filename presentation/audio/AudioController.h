#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/base/Delegate.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "presentation/audio/MusicController.h"

namespace TesseraFramework {

// The game's sound controller over the music package: windows switch the background music,
// buttons and feedback steps play playlist clips by name. The package keeps its own volumes and
// flags ("BGMVol", "SFXVol", "BGMMute", "SFXMute").
class AudioController : public engine::MonoBehaviour {
public:
    using Transition = engine::audio::MusicTransition;

    // The last controller created.
    static AudioController* instance();

    std::string mainMusicKey = "Sunny Acre";
    engine::Ref<engine::audio::MusicPlayer> audioManager;
    engine::Ref<engine::audio::AudioSource> loopSource;  // the latest looping effect
    engine::Ref<MusicController> musicController;

    void ChangeMusic(std::string_view musicName, Transition transition, float transitionDuration);
    void ReturnToMainMusic();
    void StopMusic();

    void PlayOneShotSoundEffect(std::string_view clipName, engine::Delegate<void()> callbackFunction = {});
    void PlayRepeatSoundEffect(std::string_view clipName, int timesToRepeat);
    // Repeats the clip without end; it stops by itself after loopDuration seconds of game time.
    // Each looping effect has its own source and its own stop, so overlapping loops all end.
    void PlayLoopSoundEffect(std::string_view clipName, float loopDuration);
    void StopLoopingSoundEffect();
    void StopAllSFX();

    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    void ToggleMusic(bool value);
    void ToggleSound(bool value);
    void ToggleMaster(bool value);
    bool IsMusicOn() const;
    bool IsSoundOn() const;
    std::shared_ptr<engine::audio::AudioClip> GetAudioClipByName(std::string_view clipName) const;
    void ChangeMusicSnapShot(MusicKeys::MusicID musicID);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Loop {
        engine::Ref<engine::audio::AudioSource> source;
        std::shared_ptr<engine::audio::AudioClip> clip;
        uint64_t token = 0;
    };
    engine::audio::MusicPlayer* Package();
    void StopLoop(uint64_t token);

    std::vector<Loop> loops_;
    uint64_t nextLoop_ = 0;
};

}  // namespace TesseraFramework
