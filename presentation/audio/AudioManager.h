#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Transform.h"

namespace Corvane::AudioManagement {

// A source the engine owns: a music layer, and the base of voices and music sources.
class AMusicItem {
public:
    AMusicItem() = default;
    AMusicItem(AMusicItem&&) = default;
    AMusicItem& operator=(AMusicItem&&) = default;
    virtual ~AMusicItem() = default;

    bool Playing = false;
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::audio::AudioSource> audioSource;
    engine::RoutineHandle Corutine;               // a layer's scheduled stop
    std::optional<engine::Routine> FadeCorutine;  // a layer's prepared (not yet started) fade-out
    engine::RoutineHandle fadeRunning;            // that fade-out, once started
    uint64_t ID = 0;
};

// A voice (one-shot and looped sounds) or one of the two music sources.
class AudioPoolItem : public AMusicItem {
public:
    engine::Ref<engine::Transform> transform;
    engine::RoutineHandle routine;  // a voice's scheduled stop, or a music source's running fade
    float Unimportance = std::numeric_limits<float>::max();
    // A music source on its way out; a music change may take it over.
    bool fadingOut = false;
};

// A mixer group the engine sets the level of, named like the group.
class TrackInfo {
public:
    std::string Name;
    std::shared_ptr<engine::audio::AudioMixerGroup> Group;
    engine::RoutineHandle TrackFader;
};

// The framework's audio engine: a fixed set of sources made once (ten voices chosen by free slot
// and then by unimportance, two music sources that cross-fade, four layer sources), numeric ids
// for everything it plays (0: nothing played), and the levels of the mixer tracks. Nothing is
// created or destroyed while sounds play.
class AudioManager : public engine::MonoBehaviour {
public:
    // ---- editor fields ----
    std::shared_ptr<engine::audio::AudioMixer> _mixer;  // without it the engine does nothing
    int32_t _maxSounds = 10;
    int32_t _maxAdaptiveSounds = 4;

    // Builds the tracks and the sources; a second call changes nothing.
    void InitializeAudioManagement();

    uint64_t PlayOneShotSound(std::string_view track, std::shared_ptr<engine::audio::AudioClip> clip,
                              engine::Vector3 position, float volume, float spatialBlend, int32_t priority,
                              bool loop);
    void PlayOneShotSoundDelayed(std::string track, std::shared_ptr<engine::audio::AudioClip> clip,
                                 engine::Vector3 position, float volume, float spatialBlend, float duration,
                                 int32_t priority);
    void StopSound(uint64_t id, float duration);

    uint64_t PlayMusicWithLoop(std::string_view audioGroup, std::shared_ptr<engine::audio::AudioClip> music,
                               float decrement, float delay, float audioStartTime);
    void StopMusic();
    float GetCurrentTimeOfMusic(uint64_t id) const;

    uint64_t PlayAdaptiveSound(std::string_view track, std::shared_ptr<engine::audio::AudioClip> clip,
                               float volume, float spatialBlend, bool fadeExit, float startTime, bool loop,
                               uint64_t idToChange);
    float GetCurrentTimeOfItem(uint64_t id) const;
    // After `duration` seconds of game time the layer's source stops and the layer is free.
    void StopAdativeSound(uint64_t id, float duration);

    void SetTrackVolume(std::string_view track, float volume, float fadeTime);
    // The lowest float value when no track has that name.
    float GetTrackVolume(std::string_view track) const;
    std::shared_ptr<engine::audio::AudioMixerGroup> GetAudioGroupFromTrackName(std::string_view name) const;

    // ---- reading the state (tests, debug views) ----
    bool IsInitialized() const { return initialized_; }
    const std::vector<AudioPoolItem>& voices() const { return _pool; }
    const std::vector<AudioPoolItem>& musicSources() const { return _musicSources; }
    const std::vector<AMusicItem>& layerSources() const { return _adaptiveMusicSources; }
    size_t activeSoundCount() const { return _activePool.size(); }
    size_t activeLayerCount() const { return _activeAdativeSources.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t NextId() { return ++_idGiver; }
    void FindListener();
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    const TrackInfo* FindTrack(std::string_view name) const;

    // The voice of `id` stops and is free again; an id no longer registered is ignored.
    void StopVoiceNow(uint64_t id);
    void StopLayerNow(uint64_t id);
    AMusicItem* FindLayer(uint64_t id);
    const AMusicItem* FindLayer(uint64_t id) const;
    void StartMusicFadeOut(AudioPoolItem& item, float decrement, float delay);

    engine::Routine DelayedStop(uint64_t id, float seconds);
    engine::Routine DelayedPlay(std::string track, std::shared_ptr<engine::audio::AudioClip> clip,
                                engine::Vector3 position, float volume, float spatialBlend, float duration,
                                int32_t priority);
    engine::Routine MusicFadeIn(size_t index, float increment, float step, float startTime);
    engine::Routine MusicFadeBackIn(size_t index, float increment, float step);
    engine::Routine MusicFadeOut(size_t index, float decrement, float step);
    engine::Routine LayerScheduledStop(uint64_t id, float seconds);
    engine::Routine LayerDelayedStop(uint64_t id, float seconds);
    engine::Routine LayerFadeOut(uint64_t id);
    engine::Routine TrackFade(std::string track, float target, float fadeTime);

    std::map<std::string, TrackInfo, std::less<>> _tracks;
    std::vector<AudioPoolItem> _pool;
    std::map<uint64_t, size_t> _activePool;  // id -> voice index
    uint64_t _idGiver = 0;
    engine::Ref<engine::Transform> _listenerPos;
    std::vector<AudioPoolItem> _musicSources;
    std::vector<AMusicItem> _adaptiveMusicSources;
    std::map<uint64_t, size_t> _activeAdativeSources;  // id -> layer index
    bool initialized_ = false;
};

}  // namespace Corvane::AudioManagement
