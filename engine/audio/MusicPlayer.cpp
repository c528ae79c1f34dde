/*
 * Plays music on two looping sources that fade against each other, and sound effects on a pool of
 * sources that grows when none is free. PlayMusic and StopMusic act at once or only set up fades
 * and a waiting clip; Advance then moves the levels, starts the waiting clip and retires finished
 * effects. Volumes, switches and mixer groups are held here and pushed to the sources, the music
 * ones again on every Advance, so a volume set directly on a music source does not last. Volumes
 * and switches are read from PlayerPrefs in Awake and written back by their setters.
 */
#include "engine/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/Playlist.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UpdateList.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"

namespace engine::audio {

namespace {

Ref<MusicPlayer>& TheInstance() {
    static Ref<MusicPlayer> instance;
    return instance;
}

UpdateList<MusicPlayer>& Active() {
    static UpdateList<MusicPlayer> list;
    return list;
}

// Once this hook has run, the next Instance call builds a new player instead of returning the
// earlier one.
const engine::AutoReset kReset{engine::QualifiedTypeName<engine::audio::MusicPlayer>(),
                               [] { TheInstance().reset(); }};

// Values read from PlayerPrefs pass through here as well as those from callers; NaN and infinity
// become 0.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

void MusicPlayer::RegisterFrameStage() {
    // After the sources (0) and the mixers (1): it sees this frame's ends.
    Engine::AddFrameStage(
        FrameStage::Audio, engine::QualifiedTypeName<engine::audio::MusicPlayer>(),
        [] { MusicPlayer::UpdateAll(); }, 2);
}

MusicPlayer* MusicPlayer::Instance() {
    if (MusicPlayer* p = TheInstance().get()) return p;
    GameObject* go = GameObject::Create("MusicPlayer");
    DontDestroyOnLoad(go);
    auto* player = go->AddComponent<MusicPlayer>();
    // Awake claims the instance too; this covers a player whose Awake has not run yet.
    if (!TheInstance()) TheInstance() = player;
    return player;
}

MusicPlayer::~MusicPlayer() { Active().Remove(this); }

void MusicPlayer::Awake() {
    // The first player to wake keeps the place. A later one still works, but Instance does not
    // return it.
    if (!TheInstance()) TheInstance() = this;
    musicVolume_ = Clamp01(PlayerPrefs::GetFloat(kMusicVolumeKey, 1.0f));
    soundVolume_ = Clamp01(PlayerPrefs::GetFloat(kSoundVolumeKey, 1.0f));
    // The stored value is a mute flag, the reverse of musicOn_, so a missing key means the music
    // is on.
    musicOn_ = PlayerPrefs::GetInt(kMusicMuteKey, 0) == 0;
    soundOn_ = PlayerPrefs::GetInt(kSoundMuteKey, 0) == 0;
    EnsureSources();
}

void MusicPlayer::OnEnable() { Active().Add(this); }
void MusicPlayer::OnDisable() {
    // Switching the player off stops its sources; it forgets what they played, without callbacks.
    Active().Remove(this);
    // If music_ were kept, PlayMusic would take the same clip for already playing after the player
    // is enabled again, and ignore it.
    music_.reset();
    waiting_.reset();
    current_ = -1;
    effects_.clear();
    for (auto& v : voices_) {
        v.level = 0.0f;
        v.fade = {};
    }
}

void MusicPlayer::OnDestroy() {
    // A second player being destroyed must not clear the reference to the first.
    if (TheInstance().get() == this) TheInstance().reset();
}

// Creates only the voices that are missing, so PlayMusic can call it each time and replace a
// source that has been destroyed.
void MusicPlayer::EnsureSources() {
    static constexpr const char* kNames[2] = {"Music A", "Music B"};
    for (int i = 0; i < 2; ++i) {
        if (voices_[i].source) continue;
        GameObject* child = GameObject::Create(kNames[i], transform());
        auto* source = child->AddComponent<AudioSource>();
        // With playOnAwake left on, a source would restart its last clip whenever it is enabled,
        // bypassing StartVoice.
        source->SetPlayOnAwake(false);
        source->SetLoop(true);
        voices_[i] = Voice{source, 0.0f, {}};
    }
    ApplyMusicLevels();
}

AudioSource* MusicPlayer::musicSource(int index) const {
    return index == 0 || index == 1 ? voices_[index].source.get() : nullptr;
}

// ---- music ----

void MusicPlayer::StartVoice(int index, std::shared_ptr<AudioClip> clip, float level) {
    Voice& v = voices_[index];
    AudioSource* s = v.source.get();
    if (s == nullptr) return;
    // Stop comes first because SetClip does nothing for the same clip, and Play keeps a time left
    // on a stopped source. Stop sets that time to 0, so the clip begins at its start.
    s->Stop();
    s->SetClip(std::move(clip));
    s->SetLoop(true);
    v.level = level;
    v.fade = {};
    // Applied before Play so the clip does not begin at the voice's previous volume.
    ApplyMusicLevels();
    s->Play();
}

void MusicPlayer::FadeVoice(int index, float to, float seconds, bool stopAtEnd) {
    Voice& v = voices_[index];
    // The fade starts from the present level, so interrupting another fade makes no jump: a voice
    // at 0.4 on its way up goes from 0.4 to 0. Call this after StartVoice, which clears the fade.
    v.fade = Fade{v.level, to, seconds, 0.0f, stopAtEnd, true};
}

int MusicPlayer::PlayingVoice() const {
    for (int i = 0; i < 2; ++i)
        if (AudioSource* s = voices_[i].source.get(); s != nullptr && s->isPlaying()) return i;
    return -1;
}

void MusicPlayer::PlayMusic(std::shared_ptr<AudioClip> clip, MusicTransition transition, float seconds) {
    if (!clip) {
        Debug::LogWarning("MusicPlayer: there is no music clip to play", this);
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("MusicPlayer: cannot play music on a disabled player", this);
        return;
    }
    EnsureSources();
    // A repeat is ignored even when it asks for a different transition or time.
    if (clip == music_) return;  // already on, or on its way
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    music_ = clip;
    // A newer request replaces a clip still waiting for a fade-out.
    waiting_.reset();

    if (transition == MusicTransition::None || seconds == 0.0f) {
        for (int i = 0; i < 2; ++i)
            if (AudioSource* s = voices_[i].source.get()) s->Stop();
        StartVoice(0, std::move(clip), 1.0f);
        current_ = 0;
        return;
    }
    if (transition == MusicTransition::CrossFade) {
        // Voice 0 gives way to voice 1; from 1 or -1 the next is voice 0. StartVoice cuts off
        // anything still fading out on the chosen voice.
        const int next = current_ == 0 ? 1 : 0;
        for (int i = 0; i < 2; ++i) {
            if (i == next) continue;
            if (AudioSource* s = voices_[i].source.get(); s != nullptr && s->isPlaying())
                FadeVoice(i, 0.0f, seconds, true);
        }
        StartVoice(next, std::move(clip), 0.0f);
        FadeVoice(next, 1.0f, seconds, false);
        current_ = next;
        return;
    }
    // Linear fade: out, then in.
    bool anyPlaying = false;
    for (int i = 0; i < 2; ++i) {
        if (AudioSource* s = voices_[i].source.get(); s != nullptr && s->isPlaying()) {
            // The time is split in half: with 2 seconds the old music fades out over 1, then the
            // new one fades in over 1.
            FadeVoice(i, 0.0f, seconds * 0.5f, true);
            anyPlaying = true;
        }
    }
    if (anyPlaying) {
        waiting_ = std::move(clip);
        waitingFadeIn_ = seconds * 0.5f;
        // No voice belongs to the new clip until Advance starts it on voice 0.
        current_ = -1;
        return;
    }
    StartVoice(0, std::move(clip), 0.0f);
    // With nothing to fade out, the fade-in gets the whole time.
    FadeVoice(0, 1.0f, seconds, false);
    current_ = 0;
}

void MusicPlayer::PlayMusic(std::string_view playlistName, MusicTransition transition, float seconds) {
    auto clip = GetClipFromPlaylist(playlistName);
    if (!clip) {
        Debug::LogWarning("MusicPlayer: the playlist has no clip '" + std::string(playlistName) + "'", this);
        return;
    }
    PlayMusic(std::move(clip), transition, seconds);
}

void MusicPlayer::StopMusic(float seconds) {
    music_.reset();
    // A clip left waiting would be started by Advance as soon as the voices fell silent.
    waiting_.reset();
    current_ = -1;
    const bool fade = std::isfinite(seconds) && seconds > 0.0f;
    for (int i = 0; i < 2; ++i) {
        AudioSource* s = voices_[i].source.get();
        if (s == nullptr || !s->isPlaying()) continue;
        if (fade) {
            FadeVoice(i, 0.0f, seconds, true);
        } else {
            s->Stop();
            voices_[i].level = 0.0f;
            voices_[i].fade = {};
        }
    }
}

void MusicPlayer::ApplyMusicLevels() {
    for (auto& v : voices_) {
        AudioSource* s = v.source.get();
        if (s == nullptr) continue;
        // A volume of 0.8 with a voice halfway through its fade gives 0.4. Muting is kept apart
        // from this, so muted music keeps its place and goes on advancing.
        s->SetVolume(musicVolume_ * v.level);
        s->SetMute(!musicOn_);
        s->SetOutputAudioMixerGroup(musicGroup_);
    }
}

// ---- effects ----

AudioSource* MusicPlayer::FreeSoundSource() {
    for (const auto& ref : soundPool_) {
        AudioSource* s = ref.get();
        if (s == nullptr || s->isPlaying()) continue;
        // A source may have finished while its effect still awaits Advance. Reusing it now would
        // make the old effect look alive again and hold back its onComplete.
        const bool taken = std::any_of(effects_.begin(), effects_.end(),
                                       [&](const Effect& e) { return e.source.get() == s; });
        if (!taken) return s;
    }
    std::erase_if(soundPool_, [](const Ref<AudioSource>& r) { return !r; });
    GameObject* child = GameObject::Create("Sound " + std::to_string(soundPool_.size()), transform());
    auto* source = child->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    soundPool_.emplace_back(source);
    return source;
}

AudioSource* MusicPlayer::PlaySound(std::shared_ptr<AudioClip> clip, int times, Delegate<void()> onComplete,
                                    bool singleInstance) {
    if (!clip) {
        Debug::LogWarning("MusicPlayer: there is no sound clip to play", this);
        return nullptr;
    }
    if (times == 0 || times < -1) {
        Debug::LogWarning("MusicPlayer: cannot play '" + clip->name() + "' " + std::to_string(times) +
                              " times (1 or more, or -1 for ever)",
                          this);
        return nullptr;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("MusicPlayer: cannot play sounds on a disabled player", this);
        return nullptr;
    }
    if (singleInstance) {
        // The running source is returned as it is; the times and onComplete of this call are not
        // used.
        for (const auto& e : effects_)
            if (e.clip == clip && e.source && e.source->isPlaying()) return e.source.get();
    }
    AudioSource* s = FreeSoundSource();
    s->SetClip(clip);
    // The source itself loops without limit; Advance counts the plays and stops it when times is
    // above 1.
    s->SetLoop(times != 1);
    s->SetVolume(soundVolume_);
    s->SetMute(!soundOn_);
    s->SetOutputAudioMixerGroup(soundGroup_);
    s->Play();
    // A pooled source's playCount carries on from earlier effects, so the number is noted after
    // Play, as that of this effect's first play.
    effects_.push_back({s, std::move(clip), times, std::move(onComplete), s->playCount()});
    return s;
}

AudioSource* MusicPlayer::PlaySound(std::string_view playlistName, int times, Delegate<void()> onComplete,
                                    bool singleInstance) {
    auto clip = GetClipFromPlaylist(playlistName);
    if (!clip) {
        Debug::LogWarning("MusicPlayer: the playlist has no clip '" + std::string(playlistName) + "'", this);
        return nullptr;
    }
    return PlaySound(std::move(clip), times, std::move(onComplete), singleInstance);
}

void MusicPlayer::StopSound(AudioSource* source) {
    if (source == nullptr) return;
    auto it = std::find_if(effects_.begin(), effects_.end(),
                           [&](const Effect& e) { return e.source.get() == source; });
    if (it == effects_.end()) return;
    // Removing the entry also drops its onComplete, which does not run for a sound stopped by
    // hand. A source without an effect here is left alone.
    effects_.erase(it);
    source->Stop();
}

void MusicPlayer::StopAllSounds() {
    auto stopping = std::move(effects_);
    effects_.clear();
    for (auto& e : stopping)
        if (AudioSource* s = e.source.get()) s->Stop();
}

std::vector<AudioSource*> MusicPlayer::playingSounds() const {
    std::vector<AudioSource*> out;
    for (const auto& e : effects_)
        if (AudioSource* s = e.source.get(); s != nullptr && s->isPlaying()) out.push_back(s);
    return out;
}

bool MusicPlayer::IsSoundPlaying(const AudioClip* clip) const {
    return std::any_of(effects_.begin(), effects_.end(), [&](const Effect& e) {
        // Clips are matched by object, not by name.
        return e.clip.get() == clip && e.source && e.source->isPlaying();
    });
}

void MusicPlayer::ApplySoundLevels() {
    for (const auto& ref : soundPool_) {
        AudioSource* s = ref.get();
        if (s == nullptr) continue;
        s->SetVolume(soundVolume_);
        s->SetMute(!soundOn_);
        s->SetOutputAudioMixerGroup(soundGroup_);
    }
}

// ---- playlist ----

bool MusicPlayer::LoadPlaylist(std::string_view path) {
    auto list = Resources::Load<Playlist>(path);
    if (!list) {
        Debug::LogWarning("MusicPlayer: there is no playlist at '" + std::string(path) + "'", this);
        return false;
    }
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const auto& entry : list->clips)
        if (auto clip = AudioClip::Load(entry.name, entry.length)) clips.push_back(std::move(clip));
    // The old playlist is replaced only once the new one is built, so a failed load leaves it in
    // place. Entries whose clip does not load are skipped.
    playlist_ = std::move(clips);
    return true;
}

void MusicPlayer::SetPlaylist(std::vector<std::shared_ptr<AudioClip>> clips) {
    // GetClipFromPlaylist reads the name of each entry without a null check, so nulls must not get
    // in.
    std::erase(clips, nullptr);
    playlist_ = std::move(clips);
}

void MusicPlayer::AddToPlaylist(std::shared_ptr<AudioClip> clip) {
    if (clip) playlist_.push_back(std::move(clip));
}

std::shared_ptr<AudioClip> MusicPlayer::GetClipFromPlaylist(std::string_view name) const {
    // Names must match exactly, and the first of several equal names wins.
    for (const auto& clip : playlist_)
        if (clip->name() == name) return clip;
    return nullptr;
}

// ---- volumes ----

void MusicPlayer::SetMusicVolume(float volume) {
    musicVolume_ = Clamp01(volume);
    PlayerPrefs::SetFloat(kMusicVolumeKey, musicVolume_);
    ApplyMusicLevels();
}

void MusicPlayer::SetSoundVolume(float volume) {
    soundVolume_ = Clamp01(volume);
    PlayerPrefs::SetFloat(kSoundVolumeKey, soundVolume_);
    ApplySoundLevels();
}

void MusicPlayer::SetMusicOn(bool on) {
    musicOn_ = on;
    PlayerPrefs::SetInt(kMusicMuteKey, on ? 0 : 1);
    ApplyMusicLevels();
}

void MusicPlayer::SetSoundOn(bool on) {
    soundOn_ = on;
    PlayerPrefs::SetInt(kSoundMuteKey, on ? 0 : 1);
    ApplySoundLevels();
}

// There is no separate master flag: both switches are overwritten and stored, so unmuting turns
// both on, whatever they were before.
void MusicPlayer::SetMasterMute(bool muted) {
    SetMusicOn(!muted);
    SetSoundOn(!muted);
}

void MusicPlayer::SetMusicMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    musicGroup_ = std::move(group);
    ApplyMusicLevels();
}

void MusicPlayer::SetSoundMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    soundGroup_ = std::move(group);
    ApplySoundLevels();
}

// ---- stepping ----

void MusicPlayer::Advance(float unscaledDelta) {
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) return;
    for (auto& v : voices_) {
        if (!v.fade.active) continue;
        Fade& f = v.fade;
        f.elapsed += unscaledDelta;
        // A fade without a length jumps to its end instead of dividing by zero. From 0.4 to 0 over
        // 2 s, after 0.5 s t is 0.25 and the level 0.3.
        const float t = f.seconds > 0.0f ? std::min(1.0f, f.elapsed / f.seconds) : 1.0f;
        v.level = f.from + (f.to - f.from) * t;
        if (t >= 1.0f) {
            f.active = false;
            if (f.stopAtEnd) {
                if (AudioSource* s = v.source.get()) s->Stop();
                v.level = 0.0f;
            }
        }
    }
    // Runs after the fades, so the clip starts in the same frame in which the outgoing voice
    // stops.
    if (waiting_ && PlayingVoice() < 0) {
        StartVoice(0, waiting_, 0.0f);
        FadeVoice(0, 1.0f, waitingFadeIn_, false);
        current_ = 0;
        waiting_.reset();
    }
    ApplyMusicLevels();

    // Effects that ended; their callbacks run after the list is settled, since a callback may
    // play or stop sounds.
    std::vector<Delegate<void()>> done;
    for (size_t i = 0; i < effects_.size();) {
        Effect& e = effects_[i];
        AudioSource* s = e.source.get();
        bool ended = s == nullptr;
        if (s != nullptr) {
            // With times 3 and firstPlay 5, plays 5, 6 and 7 are wanted, and a count of 8 ends the
            // effect. The test is >= because one long frame can wrap several times. A times of 1
            // or -1 skips this: the first ends by itself, the second has no limit.
            if (e.times > 1 && s->playCount() - e.firstPlay >= e.times) {
                s->Stop();
                ended = true;
            } else {
                ended = !s->isPlaying();
            }
        }
        if (!ended) {
            ++i;
            continue;
        }
        // An effect whose source was destroyed is removed without its callback.
        if (s != nullptr && e.onComplete) done.push_back(std::move(e.onComplete));
        // The next effect slides into this index, so i stays where it is.
        effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const auto& callback : done) Guard([&] { callback(); }, this);
}

void MusicPlayer::UpdateAll() {
    // Unscaled time keeps fades moving while game time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    Active().ForEach([&](MusicPlayer* p) { Guard([&] { p->Advance(dt); }, p); });
}

}  // namespace engine::audio
