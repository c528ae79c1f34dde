#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Ref.h"
#include "presentation/audio/ACollectionGroup.h"
#include "presentation/audio/ACollectionType.h"
#include "presentation/audio/AudioCollectionManager.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/MusicCollectionManager.h"
#include "presentation/hub/NimboToolManager.h"

namespace Corvane::CentrilizedManager {

// The hub's audio facade: requests by collection, clip name or music name become calls of the
// audio engine, with the player's stored levels ("SFX", "MUSIC", 0..1). Every sound sits at this
// object's position with priority 128. Ids are the engine's; 0 means nothing plays.
class ToolAudioManager : public NimboToolManager {
public:
    static constexpr int32_t kPriority = 128;

    // ---- editor fields ----
    engine::Ref<AudioManagement::AudioManager> _aManager;
    engine::Ref<AudioCollectionManager> _cManager;
    engine::Ref<MusicCollectionManager> _musicManager;

    // One mapping from a stored level to decibels, at start-up and from the sliders alike:
    // −80 + 80 · v, so 1 is 0 dB and 0 is silence. Levels outside 0..1 are clamped.
    static float LevelToDecibels(float level);
    // The stored level of a track, 1 when none is stored.
    static float StoredLevel(ACollectionGroup group);

    // Sets up the engine and both tracks from the stored levels; only the first call does anything.
    void Init() override;

    void PlaySoundFromCollection(ACollectionType collectionName);
    void PlaySoundFromCollection(ACollectionType collectionName, std::string_view clipName);
    uint64_t PlayLoopedSound(ACollectionType collectionName);
    uint64_t PlayLoopedSoundFromCollection(ACollectionType collectionName, std::string_view clipName);
    uint64_t PlaySFX(std::string_view musicName, float startTime);
    uint64_t PlaySFXByName(ACollectionType collectionType, std::string_view musicName, float startTime);
    uint64_t PlayAudioClip(std::shared_ptr<engine::audio::AudioClip> clip);

    void SetVolumeLevelForTrack(ACollectionGroup group, float volume, float fadeTime);
    float GetVolumeLevelForTrack(ACollectionGroup group) const;
    float GetVolumeForTrack(ACollectionGroup group) const;
    void StopLoopedSound(uint64_t id, float delayed);

    uint64_t PlayMusic(std::string_view musicName, float startTime);
    void StopMusic();
    float GetCurrentTimeForMusic(uint64_t id) const;
    uint64_t PlayAdaptiveSound(std::string_view audioName, float startTime, bool loop,
                               uint64_t audioToReplace);
    float GetCurrentTimeForAdaptiveAudio(uint64_t id) const;
    void StopAdaptiveSound(uint64_t id, float duration);

private:
    engine::Vector3 Position() const;
    uint64_t Play(const std::shared_ptr<AudioCollection>& collection,
                  std::shared_ptr<engine::audio::AudioClip> clip, float volume, bool loop);
    std::shared_ptr<engine::audio::AudioClip> Music(std::string_view name) const;
};

}  // namespace Corvane::CentrilizedManager
