/*
 * Plays sound effects, looping music and adaptive layers from three fixed sets of sources, and
 * fades mixer track levels. InitializeAudioManagement must run with a mixer set before anything
 * can play, because it builds the track table and the sources. A play call checks its track and
 * clip, picks a source, gives it a new id and returns that id, or 0 when refused. Delayed stops of
 * voices and layers look the id up again after waiting, so a stop for a sound already gone does
 * nothing. Music fades address their source by index instead, so they are cancelled before it is
 * reused.
 */
#include "presentation/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/runtime/Time.h"

namespace Corvane::AudioManagement {

using engine::audio::AudioClip;
using engine::audio::AudioSource;

namespace {

// A source and the object it sits on, made under the engine's object.
template <class Item>
void MakeSource(Item& item, const char* name, engine::Transform* parent, bool active) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // The object is inactive while its source is added and set up, so nothing can start before
    // play-on-awake is off. Pooled voices then stay inactive until a sound needs them.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    item.gameObject = go;
    item.audioSource = source;
    // PlayOneShotSound moves this transform to the sound's position. The constexpr test keeps the
    // assignment from being compiled for other item types.
    if constexpr (std::is_same_v<Item, AudioPoolItem>) item.transform = go->transform();
    if (active) go->SetActive(true);
}

// A pooled source stopped and loaded with its next sound; the caller places it and plays it.
void Load(AudioSource& source, std::shared_ptr<AudioClip> clip, float volume, float spatialBlend,
          std::shared_ptr<engine::audio::AudioMixerGroup> group, bool loop) {
    source.Stop();
    source.SetClip(std::move(clip));
    source.SetVolume(volume);
    source.SetSpatialBlend(spatialBlend);
    source.SetOutputAudioMixerGroup(std::move(group));
    source.SetLoop(loop);
}

// Fades move by fixed steps; a step that does not move would never end.
bool Moves(float step) { return std::isfinite(step) && step > 0.0f; }

}  // namespace

// ---- set-up and listener ----

void AudioManager::InitializeAudioManagement() {
    // Without a mixer this returns before setting the flag, so a later call can still do the
    // set-up. Once done, further calls change nothing.
    if (!_mixer || initialized_) return;
    initialized_ = true;
    // Zero is the answer of a refused play, so ids start above it.
    _idGiver = 1;
    for (const auto& group : _mixer->groups()) _tracks[group->name()] = TrackInfo{group->name(), group, {}};

    // A negative limit counts as 0; cast to size_t it would ask for an enormous pool. With no
    // voices, PlayOneShotSound finds no candidate and returns 0.
    const int32_t voices = std::max(0, _maxSounds);
    const int32_t layers = std::max(0, _maxAdaptiveSounds);
    // Reserved up front: the items are addressed by index and never move.
    _pool.resize(static_cast<size_t>(voices));
    for (auto& voice : _pool) MakeSource(voice, "NimboAudioPoolItem", transform(), false);
    // Two sources let one piece fade in while the other fades out.
    _musicSources.resize(2);
    for (auto& music : _musicSources) {
        MakeSource(music, "NimboMusicItem", transform(), true);
        music.audioSource->SetVolume(0.0f);
    }
    _adaptiveMusicSources.resize(static_cast<size_t>(layers));
    for (auto& layer : _adaptiveMusicSources) MakeSource(layer, "AdaptiveMusicItem", transform(), true);
}

void AudioManager::OnEnable() {
    engine::SceneManager::sceneLoaded +=
        engine::Delegate<void(engine::Scene, engine::LoadSceneMode)>::Bind<&AudioManager::OnSceneLoaded>(
            this);
}

void AudioManager::OnDisable() {
    engine::SceneManager::sceneLoaded -=
        engine::Delegate<void(engine::Scene, engine::LoadSceneMode)>::Bind<&AudioManager::OnSceneLoaded>(
            this);
}

void AudioManager::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {
    // FindListener assigns only when it finds one, so the old reference is cleared first; a scene
    // without a listener then falls back to the origin.
    _listenerPos.reset();
    FindListener();
}

void AudioManager::FindListener() {
    if (auto* listener = engine::FindObjectOfType<engine::audio::AudioListener>())
        _listenerPos = listener->transform();
}

const TrackInfo* AudioManager::FindTrack(std::string_view name) const {
    auto it = _tracks.find(name);
    return it == _tracks.end() ? nullptr : &it->second;
}

// ---- voices ----

uint64_t AudioManager::PlayOneShotSound(std::string_view track, std::shared_ptr<AudioClip> clip,
                                        engine::Vector3 position, float volume, float spatialBlend,
                                        int32_t priority, bool loop) {
    const TrackInfo* info = FindTrack(track);
    if (info == nullptr || !clip || volume == 0.0f) return 0;
    if (!_listenerPos) FindListener();
    // A scene without a listener hears from the origin rather than not at all.
    const engine::Vector3 ears = _listenerPos ? _listenerPos->position() : engine::Vector3::zero;
    // Squared distance over priority: the lower the score, the more the sound matters. At 10 units
    // with priority 4 it is 100 / 4 = 25, at 6 units with priority 1 it is 36, so the farther
    // sound wins. Priorities below 1 count as 1, which avoids a division by zero.
    const float u = (ears - position).sqrMagnitude() / static_cast<float>(std::max(1, priority));

    AudioPoolItem* chosen = nullptr;
    AudioPoolItem* leastImportant = nullptr;
    for (auto& voice : _pool) {
        if (!voice.Playing) {
            chosen = &voice;
            break;
        }
        if (leastImportant == nullptr || voice.Unimportance > leastImportant->Unimportance)
            leastImportant = &voice;
    }
    if (chosen == nullptr) {
        // A full pool gives up its highest-scoring voice, and only to a strictly lower score:
        // against a stored 36 a new 25 takes over, while a new 36 is refused. Stored scores date
        // from when each sound started, not from where the listener is now.
        if (leastImportant == nullptr || !(leastImportant->Unimportance > u)) return 0;
        chosen = leastImportant;
        // The old sound's scheduled stop must not end the new one.
        StopRoutine(chosen->routine);
        chosen->routine = {};
        // The replaced sound's id must stop resolving, or a late StopSound for it would silence
        // the new sound.
        _activePool.erase(chosen->ID);
    }

    const uint64_t id = NextId();
    AudioSource* source = chosen->audioSource.get();
    if (source == nullptr) return 0;
    Load(*source, clip, volume, spatialBlend, info->Group, loop);
    chosen->transform->SetPosition(position);
    chosen->Unimportance = u;
    chosen->Playing = true;
    chosen->ID = id;
    chosen->gameObject->SetActive(true);
    source->Play();
    // A one-shot frees its voice after the clip's length. A looping sound gets no scheduled stop
    // and holds its voice until StopSound or a takeover.
    if (!loop) chosen->routine = StartRoutine(DelayedStop(id, clip->length()));
    // The distance from the start of the pool is the index: a pointer to _pool[3] stores 3.
    _activePool[id] = static_cast<size_t>(chosen - _pool.data());
    return id;
}

void AudioManager::PlayOneShotSoundDelayed(std::string track, std::shared_ptr<AudioClip> clip,
                                           engine::Vector3 position, float volume, float spatialBlend,
                                           float duration, int32_t priority) {
    StartRoutine(
        DelayedPlay(std::move(track), std::move(clip), position, volume, spatialBlend, duration, priority));
}

// The track is taken as an owned string because the routine outlives the call that started it, and
// a view could dangle by then. The voice is chosen after the wait, so the listener's position at
// that moment decides the score, and the caller gets no id.
engine::Routine AudioManager::DelayedPlay(std::string track, std::shared_ptr<AudioClip> clip,
                                          engine::Vector3 position, float volume, float spatialBlend,
                                          float duration, int32_t priority) {
    co_await engine::WaitForSeconds{duration};
    PlayOneShotSound(track, std::move(clip), position, volume, spatialBlend, priority, false);
}

void AudioManager::StopSound(uint64_t id, float duration) { StartRoutine(DelayedStop(id, duration)); }

// The id is looked up after the wait, not before. A voice reused in the meantime carries another
// id and is left alone.
engine::Routine AudioManager::DelayedStop(uint64_t id, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    StopVoiceNow(id);
}

void AudioManager::StopVoiceNow(uint64_t id) {
    auto it = _activePool.find(id);
    // An early StopSound and the scheduled stop can both arrive here for one id; the first erases
    // it and the second returns.
    if (it == _activePool.end()) return;
    AudioPoolItem& voice = _pool[it->second];
    _activePool.erase(it);
    if (AudioSource* source = voice.audioSource.get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
    if (voice.gameObject) voice.gameObject->SetActive(false);
    voice.Playing = false;
}

// ---- music ----

void AudioManager::StartMusicFadeOut(AudioPoolItem& item, float decrement, float delay) {
    // The running fade is cancelled first, or a fade-in and a fade-out would both move the same
    // volume. fadingOut is set at once, so PlayMusicWithLoop can tell a leaving source from the
    // current one.
    StopRoutine(item.routine);
    item.fadingOut = true;
    item.routine =
        StartRoutine(MusicFadeOut(static_cast<size_t>(&item - _musicSources.data()), decrement, delay));
}

uint64_t AudioManager::PlayMusicWithLoop(std::string_view audioGroup, std::shared_ptr<AudioClip> music,
                                         float decrement, float delay, float audioStartTime) {
    const TrackInfo* info = FindTrack(audioGroup);
    // A start time past the end of the clip is refused, as are an unknown track and a null clip.
    if (info == nullptr || !music || music->length() < audioStartTime) return 0;

    // The same music again: on its way in or on, it stays; on its way out, it comes back.
    for (size_t i = 0; i < _musicSources.size(); ++i) {
        AudioPoolItem& item = _musicSources[i];
        // Sameness means the same clip object; an equal clip loaded separately counts as new
        // music.
        if (!item.Playing || item.audioSource->clip() != music) continue;
        if (!item.fadingOut) {
            engine::Debug::LogWarning("Not playing a new track since it's the same as the one running", this);
            return 0;
        }
        // Say A is fading out while B fades in, and A is asked for again: B is sent out here, and
        // A rises from its present volume and position under its old id.
        for (auto& other : _musicSources)
            if (&other != &item && other.Playing && !other.fadingOut)
                StartMusicFadeOut(other, decrement, delay);
        StopRoutine(item.routine);
        item.fadingOut = false;
        item.routine = StartRoutine(MusicFadeBackIn(i, decrement, delay));
        return item.ID;
    }

    // Of the sources already on their way out, the quietest is the one to give up if none is free.
    AudioPoolItem* leaving = nullptr;
    // This must come before the loop below, which marks each playing source as fading out;
    // afterwards the current music would look like one that was already leaving.
    for (auto& item : _musicSources) {
        if (item.Playing && item.fadingOut &&
            (leaving == nullptr || item.audioSource->volume() < leaving->audioSource->volume()))
            leaving = &item;
    }
    for (auto& item : _musicSources)
        if (item.Playing) StartMusicFadeOut(item, decrement, delay);

    AudioPoolItem* chosen = nullptr;
    for (auto& item : _musicSources) {
        if (!item.Playing) {
            chosen = &item;
            break;
        }
    }
    if (chosen == nullptr) {
        // Both busy: one is still fading out from an earlier change. The newest request wins.
        chosen = leaving;
        if (chosen == nullptr) return 0;
        // The old fade-out would otherwise go on to lower and stop the new music on this source.
        StopRoutine(chosen->routine);
        chosen->audioSource->Stop();
        chosen->Playing = false;
    }

    const uint64_t id = NextId();
    StopRoutine(chosen->routine);
    AudioSource* source = chosen->audioSource.get();
    source->SetOutputAudioMixerGroup(info->Group);
    source->SetClip(music);
    chosen->ID = id;
    source->SetLoop(true);
    chosen->fadingOut = false;
    // The caller's decrement also serves as the rise per step and its delay as the seconds between
    // steps. Playing becomes true inside MusicFadeIn, once the source has started.
    chosen->routine = StartRoutine(
        MusicFadeIn(static_cast<size_t>(chosen - _musicSources.data()), decrement, delay, audioStartTime));
    return id;
}

engine::Routine AudioManager::MusicFadeIn(size_t index, float increment, float step, float startTime) {
    AudioPoolItem& item = _musicSources[index];
    AudioSource* source = item.audioSource.get();
    source->SetVolume(0.0f);
    source->SetTime(startTime);
    source->Play();
    item.Playing = true;
    // The rise is shared with returning music, which enters MusicFadeBackIn directly and so keeps
    // its volume and position instead of restarting from silence.
    co_await MusicFadeBackIn(index, increment, step);
}

engine::Routine AudioManager::MusicFadeBackIn(size_t index, float increment, float step) {
    AudioSource* source = _musicSources[index].audioSource.get();
    // A zero, negative, infinite or NaN step jumps straight to full volume, since the loop below
    // might never reach its end.
    if (!Moves(increment)) {
        source->SetVolume(1.0f);
        co_return;
    }
    // With an increment of 0.25 the volume goes 0.25, 0.5, 0.75, 1.0: four steps, each followed by
    // a wait of step seconds.
    while (source->volume() < 1.0f) {
        source->SetVolume(source->volume() + increment);
        co_await engine::WaitForSeconds{step};
    }
}

engine::Routine AudioManager::MusicFadeOut(size_t index, float decrement, float step) {
    AudioPoolItem& item = _musicSources[index];
    AudioSource* source = item.audioSource.get();
    if (Moves(decrement)) {
        while (source->volume() > 0.0f) {
            source->SetVolume(source->volume() - decrement);
            co_await engine::WaitForSeconds{step};
        }
    }
    source->SetVolume(0.0f);
    source->Stop();
    source->SetLoop(false);
    // Until this point a fading source still counts as playing, so a new piece does not mistake it
    // for a free one.
    item.Playing = false;
    item.fadingOut = false;
}

void AudioManager::StopMusic() {
    // From full volume, steps of 0.1 every 0.1 seconds take about one second. A source already
    // fading out is switched to this pace.
    for (auto& item : _musicSources)
        if (item.Playing) StartMusicFadeOut(item, 0.1f, 0.1f);
}

float AudioManager::GetCurrentTimeOfMusic(uint64_t id) const {
    if (id == 0) return 0.0f;
    for (const auto& item : _musicSources)
        if (item.ID == id && item.audioSource) return item.audioSource->time();
    return 0.0f;
}

// ---- layers ----

AMusicItem* AudioManager::FindLayer(uint64_t id) {
    auto it = _activeAdativeSources.find(id);
    if (it == _activeAdativeSources.end()) return nullptr;
    AMusicItem& layer = _adaptiveMusicSources[it->second];
    // The table and the layer must agree on the id, so an entry whose layer now carries another id
    // answers null.
    return layer.ID == id ? &layer : nullptr;
}

const AMusicItem* AudioManager::FindLayer(uint64_t id) const {
    // The shared lookup changes nothing, and the pointer becomes const again on return.
    return const_cast<AudioManager*>(this)->FindLayer(id);
}

uint64_t AudioManager::PlayAdaptiveSound(std::string_view track, std::shared_ptr<AudioClip> clip,
                                         float volume, float spatialBlend, bool fadeExit, float startTime,
                                         bool loop, uint64_t idToChange) {
    const TrackInfo* info = FindTrack(track);
    if (info == nullptr || !clip || volume == 0.0f) return 0;

    // A source for the new layer is found before the layer it replaces starts fading, so a
    // refused replacement never leaves silence. With none free, the quietest layer already
    // fading out is taken over (as the music does with its two sources).
    AMusicItem* chosen = nullptr;
    for (auto& layer : _adaptiveMusicSources) {
        if (!layer.Playing) {
            chosen = &layer;
            break;
        }
    }
    if (chosen == nullptr) {
        for (auto& layer : _adaptiveMusicSources) {
            // Only a layer with a running fade may be taken over. If the others are all still
            // wanted, the request is refused and nothing has been changed yet.
            if (!layer.fadeRunning || !layer.fadeRunning.IsRunning() || !layer.audioSource) continue;
            if (chosen == nullptr || layer.audioSource->volume() < chosen->audioSource->volume())
                chosen = &layer;
        }
        if (chosen == nullptr) return 0;
        StopLayerNow(chosen->ID);
    }

    if (idToChange != 0) {
        AMusicItem* old = FindLayer(idToChange);
        if (old != nullptr && old != chosen && old->Playing && old->FadeCorutine) {
            // Moving the stored fade out empties the slot, so naming the same layer again does not
            // start a second fade. A layer started without fadeExit has no stored fade and keeps
            // playing.
            engine::Routine fade = std::move(*old->FadeCorutine);
            old->FadeCorutine.reset();
            old->fadeRunning = StartRoutine(std::move(fade));
        }
    }

    const uint64_t id = NextId();
    AudioSource* source = chosen->audioSource.get();
    if (source == nullptr) return 0;
    Load(*source, clip, volume, spatialBlend, info->Group, loop);
    chosen->ID = id;
    chosen->FadeCorutine.reset();
    if (!loop) chosen->Corutine = StartRoutine(LayerScheduledStop(id, clip->length()));
    // Stored rather than started: the fade waits here until a later call names this layer in
    // idToChange.
    if (fadeExit) chosen->FadeCorutine.emplace(LayerFadeOut(id));
    source->SetTime(startTime);
    source->Play();
    chosen->Playing = true;
    _activeAdativeSources[id] = static_cast<size_t>(chosen - _adaptiveMusicSources.data());
    return id;
}

float AudioManager::GetCurrentTimeOfItem(uint64_t id) const {
    const AMusicItem* layer = FindLayer(id);
    return layer != nullptr && layer->audioSource ? layer->audioSource->time() : 0.0f;
}

void AudioManager::StopAdativeSound(uint64_t id, float duration) {
    StartRoutine(LayerDelayedStop(id, duration));
}

engine::Routine AudioManager::LayerDelayedStop(uint64_t id, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    StopLayerNow(id);
}

engine::Routine AudioManager::LayerScheduledStop(uint64_t id, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // This routine is the layer's scheduled stop: forget it before the stop would cancel it.
    if (AMusicItem* layer = FindLayer(id)) layer->Corutine = {};
    StopLayerNow(id);
}

engine::Routine AudioManager::LayerFadeOut(uint64_t id) {
    AMusicItem* layer = FindLayer(id);
    if (layer == nullptr || !layer->audioSource) co_return;
    AudioSource* source = layer->audioSource.get();
    // From a volume of 0.5, steps of 0.01 make about 50 rounds, at least 0.1 seconds in all. The
    // layer is looked up after each wait because its source may have passed to another id.
    while (source->volume() > 0.0f) {
        source->SetVolume(source->volume() - 0.01f);
        co_await engine::WaitForSeconds{0.002f};
        layer = FindLayer(id);
        if (layer == nullptr) co_return;  // stopped meanwhile
    }
    // The handle of this very routine is dropped first, so that StopLayerNow does not cancel the
    // routine it is being called from.
    layer->fadeRunning = {};
    StopLayerNow(id);
}

void AudioManager::StopLayerNow(uint64_t id) {
    AMusicItem* layer = FindLayer(id);
    if (layer == nullptr) return;
    // Both routines are cancelled before the layer becomes free, so neither remains to act on the
    // next sound placed there.
    StopRoutine(layer->Corutine);
    layer->Corutine = {};
    StopRoutine(layer->fadeRunning);
    layer->fadeRunning = {};
    layer->FadeCorutine.reset();
    if (AudioSource* source = layer->audioSource.get()) source->Stop();
    layer->Playing = false;
    _activeAdativeSources.erase(id);
}

// ---- tracks ----

void AudioManager::SetTrackVolume(std::string_view track, float volume, float fadeTime) {
    if (!_mixer) return;
    auto it = _tracks.find(track);
    if (it == _tracks.end()) return;
    TrackInfo& info = it->second;
    // A fade still under way would keep overwriting the new level each frame.
    StopRoutine(info.TrackFader);
    info.TrackFader = {};
    // The negated test also catches NaN, which then sets the level at once like zero or a negative
    // time. An infinite time is turned away too, because the timer would never reach it.
    if (!(fadeTime > 0.0f) || !std::isfinite(fadeTime)) {
        _mixer->SetFloat(info.Name, volume);
        return;
    }
    info.TrackFader = StartRoutine(TrackFade(info.Name, volume, fadeTime));
}

engine::Routine AudioManager::TrackFade(std::string track, float target, float fadeTime) {
    float start = 0.0f;
    _mixer->GetFloat(track, start);
    float timer = 0.0f;
    // Unscaled: the levels also move while the game is paused.
    while (timer < fadeTime) {
        timer += engine::Time::unscaledDeltaTime();
        // From -20 to 0 over 2 seconds, a timer of 0.5 gives -20 + 20 * 0.25 = -15. The cap at 1
        // keeps a long last frame from overshooting the target.
        _mixer->SetFloat(track, start + (target - start) * std::min(1.0f, timer / fadeTime));
        co_await engine::NextFrame{};
    }
    // Written once more because the interpolation can miss the exact target by rounding.
    _mixer->SetFloat(track, target);
    if (auto it = _tracks.find(track); it != _tracks.end()) it->second.TrackFader = {};
}

float AudioManager::GetTrackVolume(std::string_view track) const {
    // The lowest float marks a missing mixer or an unknown track, so callers can tell that apart
    // from a level of 0.
    float value = std::numeric_limits<float>::lowest();
    if (!_mixer || FindTrack(track) == nullptr) return value;
    _mixer->GetFloat(track, value);
    return value;
}

std::shared_ptr<engine::audio::AudioMixerGroup> AudioManager::GetAudioGroupFromTrackName(
    std::string_view name) const {
    const TrackInfo* info = FindTrack(name);
    return info != nullptr ? info->Group : nullptr;
}

}  // namespace Corvane::AudioManagement
