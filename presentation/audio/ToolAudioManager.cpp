/*
 * Turns requests by collection, clip name or music name into calls on the audio engine, and does
 * nothing or answers a fallback value when a manager it needs is not set. Most collection requests
 * look the collection up and go through Play, which takes the track and the spatial blend from it.
 * Music and layer requests resolve a clip by name and go to the "MUSIC" track. The ids answered by
 * the looping and music calls are what the stop and time calls expect back, so a caller has to
 * keep them.
 */
#include "presentation/audio/ToolAudioManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/runtime/Transform.h"
#include "engine/storage/PlayerPrefs.h"

namespace Corvane::CentrilizedManager {

using engine::audio::AudioClip;

namespace {

constexpr float kEffectVolume = 0.6f;  // PlaySFX and PlayAudioClip
constexpr float kMusicFadeStep = 0.1f;
constexpr float kMusicFadeDelay = 0.05f;

}  // namespace

float ToolAudioManager::LevelToDecibels(float level) {
    // A NaN would pass through clamp unchanged, because its comparisons are all false, so a level
    // that is not finite counts as full.
    if (!std::isfinite(level)) level = 1.0f;
    // The mapping is linear in decibels, not in amplitude: 0.5 gives −40 dB, 0.25 gives −60 dB,
    // and 1.7 is clamped to 1 and gives 0 dB.
    return -80.0f + 80.0f * std::clamp(level, 0.0f, 1.0f);
}

float ToolAudioManager::StoredLevel(ACollectionGroup group) {
    // The group's name is both the preferences key here and the track name in the engine calls, so
    // renaming a group would lose the stored level as well as the track.
    return engine::PlayerPrefs::GetFloat(ToString(group), 1.0f);
}

void ToolAudioManager::Init() {
    // The engine is tested first, so a call made while it is not set returns without reaching
    // FirstInit.
    if (!_aManager || !FirstInit()) return;
    _aManager->InitializeAudioManagement();
    // The last argument is the fade time: zero applies the stored level at once, so the track does
    // not glide to it at start-up.
    _aManager->SetTrackVolume("MUSIC", LevelToDecibels(StoredLevel(ACollectionGroup::MUSIC)), 0.0f);
    _aManager->SetTrackVolume("SFX", LevelToDecibels(StoredLevel(ACollectionGroup::SFX)), 0.0f);
}

engine::Vector3 ToolAudioManager::Position() const { return transform()->position(); }

// Only the collection is checked here; a null clip, as from a failed name lookup, is handed on to
// the engine. The position is read at the time of the call.
uint64_t ToolAudioManager::Play(const std::shared_ptr<AudioCollection>& collection,
                                std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    if (!_aManager || !collection) return 0;
    return _aManager->PlayOneShotSound(ToString(collection->audioGroup), std::move(clip), Position(), volume,
                                       collection->spatialBlend, kPriority, loop);
}

void ToolAudioManager::PlaySoundFromCollection(ACollectionType collectionName) {
    auto collection = _cManager ? _cManager->GetCollectionByName(collectionName) : nullptr;
    if (!collection) return;
    // The stored level scales the collection's own volume: 0.5 stored and 0.8 on the collection
    // play at 0.4. The id is dropped, so the caller cannot stop this sound.
    Play(collection, collection->audioClip(), StoredLevel(ACollectionGroup::SFX) * collection->volume, false);
}

void ToolAudioManager::PlaySoundFromCollection(ACollectionType collectionName, std::string_view clipName) {
    auto collection = _cManager ? _cManager->GetCollectionByName(collectionName) : nullptr;
    if (!collection) return;
    Play(collection, collection->clipByName(clipName), collection->volume, false);
}

// The sound repeats until it is stopped, so the caller must keep the id for StopLoopedSound.
uint64_t ToolAudioManager::PlayLoopedSound(ACollectionType collectionName) {
    auto collection = _cManager ? _cManager->GetCollectionByName(collectionName) : nullptr;
    if (!collection) return 0;
    return Play(collection, collection->audioClip(), StoredLevel(ACollectionGroup::SFX) * collection->volume,
                true);
}

uint64_t ToolAudioManager::PlayLoopedSoundFromCollection(ACollectionType collectionName,
                                                         std::string_view clipName) {
    auto collection = _cManager ? _cManager->GetCollectionByName(collectionName) : nullptr;
    if (!collection) return 0;
    return Play(collection, collection->clipByName(clipName),
                StoredLevel(ACollectionGroup::SFX) * collection->volume, true);
}

// The clip comes from the music collection but plays once on the effects track, with a fixed
// volume and a spatial blend of 1.
uint64_t ToolAudioManager::PlaySFX(std::string_view musicName, float startTime) {
    (void)startTime;  // effects always play from their start
    if (!_aManager) return 0;
    return _aManager->PlayOneShotSound("SFX", Music(musicName), Position(), kEffectVolume, 1.0f, kPriority,
                                       false);
}

// Only the clip is taken from the collection. Its group, volume and blend are not used: the sound
// goes to "SFX" at volume 1 with a blend of 0.
uint64_t ToolAudioManager::PlaySFXByName(ACollectionType collectionType, std::string_view musicName,
                                         float startTime) {
    (void)startTime;
    auto collection = _cManager ? _cManager->GetCollectionByName(collectionType) : nullptr;
    if (!collection || !_aManager) return 0;
    return _aManager->PlayOneShotSound("SFX", collection->clipByName(musicName), Position(), 1.0f, 0.0f,
                                       kPriority, false);
}

uint64_t ToolAudioManager::PlayAudioClip(std::shared_ptr<AudioClip> clip) {
    if (!_aManager) return 0;
    return _aManager->PlayOneShotSound("SFX", std::move(clip), Position(), kEffectVolume, 1.0f, kPriority,
                                       false);
}

// The volume is in decibels, as in Init, so a level of 0..1 has to go through LevelToDecibels
// first. Nothing is written to the preferences, so GetVolumeLevelForTrack keeps answering the old
// level until the caller stores a new one.
void ToolAudioManager::SetVolumeLevelForTrack(ACollectionGroup group, float volume, float fadeTime) {
    if (_aManager) _aManager->SetTrackVolume(ToString(group), volume, fadeTime);
}

float ToolAudioManager::GetVolumeLevelForTrack(ACollectionGroup group) const { return StoredLevel(group); }

// Answers the engine's current value, not the stored level. Without an engine it is the lowest
// float, because 0 would read as full volume.
float ToolAudioManager::GetVolumeForTrack(ACollectionGroup group) const {
    return _aManager ? _aManager->GetTrackVolume(ToString(group)) : std::numeric_limits<float>::lowest();
}

void ToolAudioManager::StopLoopedSound(uint64_t id, float delayed) {
    if (_aManager) _aManager->StopSound(id, delayed);
}

std::shared_ptr<AudioClip> ToolAudioManager::Music(std::string_view name) const {
    return _musicManager ? _musicManager->GetMusicByName(name) : nullptr;
}

uint64_t ToolAudioManager::PlayMusic(std::string_view musicName, float startTime) {
    auto clip = Music(musicName);
    // An unknown name ends here, before the engine is called, so a request that finds no clip does
    // not disturb the music already playing.
    if (!clip || !_aManager) return 0;
    return _aManager->PlayMusicWithLoop("MUSIC", std::move(clip), kMusicFadeStep, kMusicFadeDelay, startTime);
}

void ToolAudioManager::StopMusic() {
    if (_aManager) _aManager->StopMusic();
}

float ToolAudioManager::GetCurrentTimeForMusic(uint64_t id) const {
    return _aManager ? _aManager->GetCurrentTimeOfMusic(id) : 0.0f;
}

uint64_t ToolAudioManager::PlayAdaptiveSound(std::string_view audioName, float startTime, bool loop,
                                             uint64_t audioToReplace) {
    auto clip = Music(audioName);
    // When the clip is not found, audioToReplace never reaches the engine, so the layer that was
    // to be replaced is left as it is.
    if (!clip || !_aManager) return 0;
    return _aManager->PlayAdaptiveSound("MUSIC", std::move(clip), StoredLevel(ACollectionGroup::MUSIC), 0.0f,
                                        true, startTime, loop, audioToReplace);
}

float ToolAudioManager::GetCurrentTimeForAdaptiveAudio(uint64_t id) const {
    return _aManager ? _aManager->GetCurrentTimeOfItem(id) : 0.0f;
}

void ToolAudioManager::StopAdaptiveSound(uint64_t id, float duration) {
    // A layer is stopped by the layer stop; the voices' stop would not find its id.
    if (_aManager) _aManager->StopAdativeSound(id, duration);
}

}  // namespace Corvane::CentrilizedManager
