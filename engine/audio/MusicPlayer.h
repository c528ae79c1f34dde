#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Delegate.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// Background music and sound effects with the player's stored volumes. Music plays on two sources
// of its own so one piece can fade into the next; effects play on a pool of sources that grows as
// needed and is reused. The volumes (0..1), the music and effects on/off flags live in the
// preferences "BGMVol", "SFXVol", "BGMMute" and "SFXMute" (1 for off): read when the player wakes,
// written at each change. The master mute switches both flags. Fades move with real time.
//
//     auto* music = engine::audio::MusicPlayer::Instance();
//     music->LoadPlaylist("Playlist");
//     music->PlayMusic("Sunny Acre", engine::audio::MusicTransition::LinearFade, 0.5f);
//     music->PlaySound("FX_Plop", 1, [] { ... });
namespace engine::audio {

enum class MusicTransition : uint8_t {
    None,        // the new music starts at once, the old stops
    LinearFade,  // the old fades out over the first half of the time, then the new fades in
    CrossFade,   // the old fades out while the new fades in, over the whole time
};

class MusicPlayer : public MonoBehaviour {
public:
    static constexpr const char* kMusicVolumeKey = "BGMVol";
    static constexpr const char* kSoundVolumeKey = "SFXVol";
    static constexpr const char* kMusicMuteKey = "BGMMute";
    static constexpr const char* kSoundMuteKey = "SFXMute";

    // The first player woken, or a new one on an object "MusicPlayer" kept across scene loads.
    static MusicPlayer* Instance();
    ~MusicPlayer() override;

    // ---- music ----
    // Switches the background music. Asking for the music that is already on changes nothing; a
    // null clip is a logged warning and changes nothing. With nothing playing, a fade fades the
    // new music in over the whole time.
    void PlayMusic(std::shared_ptr<AudioClip> clip, MusicTransition transition = MusicTransition::LinearFade,
                   float seconds = 1.0f);
    // The playlist clip of that name (a name it lacks is a logged warning).
    void PlayMusic(std::string_view playlistName, MusicTransition transition = MusicTransition::LinearFade,
                   float seconds = 1.0f);
    // Fades the music out over `seconds` (0: stops at once).
    void StopMusic(float seconds = 0.0f);
    // The music asked for last (also while it waits for the old one to fade out); null when none.
    const std::shared_ptr<AudioClip>& currentMusic() const { return music_; }
    bool IsMusicPlaying() const { return music_ != nullptr; }
    // The two music sources (for reading their state).
    AudioSource* musicSource(int index) const;

    // ---- effects ----
    // Plays a clip `times` times in a row (-1: until stopped) and calls onComplete when it ends by
    // itself or its source is stopped directly; StopSound and StopAllSounds end it without the
    // call. singleInstance: when the clip already plays as an effect, nothing new starts and that
    // effect's source is answered. Answers the effect's source, null when nothing plays (a null
    // clip or a count of 0 or below -1: logged warnings).
    AudioSource* PlaySound(std::shared_ptr<AudioClip> clip, int times = 1, Delegate<void()> onComplete = {},
                           bool singleInstance = false);
    AudioSource* PlaySound(std::string_view playlistName, int times = 1, Delegate<void()> onComplete = {},
                           bool singleInstance = false);
    void StopSound(AudioSource* source);
    void StopAllSounds();
    // Effects playing now, in the order they started.
    std::vector<AudioSource*> playingSounds() const;
    bool IsSoundPlaying(const AudioClip* clip) const;

    // ---- playlist and clips ----
    // Replaces the playlist with the one at the resource path; a missing one is a logged warning
    // and keeps the current list (answers false).
    bool LoadPlaylist(std::string_view path);
    void SetPlaylist(std::vector<std::shared_ptr<AudioClip>> clips);
    void AddToPlaylist(std::shared_ptr<AudioClip> clip);
    void ClearPlaylist() { playlist_.clear(); }
    const std::vector<std::shared_ptr<AudioClip>>& playlist() const { return playlist_; }
    // The first playlist clip of that name; null when there is none.
    std::shared_ptr<AudioClip> GetClipFromPlaylist(std::string_view name) const;
    // A clip by path (data/Audio/<path>.wav, else silent), not added to the playlist.
    static std::shared_ptr<AudioClip> LoadClip(std::string_view path) { return AudioClip::Load(path); }

    // ---- volumes and flags (stored) ----
    float musicVolume() const { return musicVolume_; }
    void SetMusicVolume(float volume);  // clamped to 0..1
    float soundVolume() const { return soundVolume_; }
    void SetSoundVolume(float volume);
    bool IsMusicOn() const { return musicOn_; }
    void SetMusicOn(bool on);
    bool IsSoundOn() const { return soundOn_; }
    void SetSoundOn(bool on);
    bool IsMasterMuted() const { return !musicOn_ && !soundOn_; }
    void SetMasterMute(bool muted);

    // Mixer groups the music and the effects go out through (none by default).
    void SetMusicMixerGroup(std::shared_ptr<AudioMixerGroup> group);
    void SetSoundMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // Moves fades and repeats on by `unscaledDelta` seconds, as a frame does after the sources.
    void Advance(float unscaledDelta);
    static void UpdateAll();
    // Puts UpdateAll in the frame's audio stage (engine::RegisterModules does, once).
    static void RegisterFrameStage();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Fade {
        float from = 0.0f;
        float to = 0.0f;
        float seconds = 0.0f;
        float elapsed = 0.0f;
        bool stopAtEnd = false;
        bool active = false;
    };
    struct Voice {
        Ref<AudioSource> source;
        float level = 0.0f;  // the fade, 0..1
        Fade fade;
    };
    struct Effect {
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        int times = 1;
        Delegate<void()> onComplete;
        int firstPlay = 0;  // the source's play count when the effect started
    };

    void EnsureSources();
    void StartVoice(int index, std::shared_ptr<AudioClip> clip, float level);
    void FadeVoice(int index, float to, float seconds, bool stopAtEnd);
    void ApplyMusicLevels();
    void ApplySoundLevels();
    AudioSource* FreeSoundSource();
    int PlayingVoice() const;

    Voice voices_[2];
    int current_ = -1;  // the voice of the music asked for last
    std::shared_ptr<AudioClip> music_;
    std::shared_ptr<AudioClip> waiting_;  // a linear fade's next music, once the old is out
    float waitingFadeIn_ = 0.0f;
    std::vector<Effect> effects_;
    std::vector<Ref<AudioSource>> soundPool_;
    std::vector<std::shared_ptr<AudioClip>> playlist_;
    std::shared_ptr<AudioMixerGroup> musicGroup_, soundGroup_;
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
    bool musicOn_ = true;
    bool soundOn_ = true;
};

}  // namespace engine::audio
