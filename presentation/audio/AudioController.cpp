/*
 * Forwards sound and music requests to the shared MusicPlayer and ends timed loops by itself.
 * Awake publishes the controller as the current instance; Start fetches the music controller and
 * the player, then begins the main music if the tutorial is finished. Playback and level calls go
 * through Package(), which fetches the player on demand, so they also work before Start. Each
 * timed loop is recorded with a token, and its delayed stop uses that token to find the record
 * again.
 */
#include "presentation/audio/AudioController.h"

#include <algorithm>
#include <utility>

#include "core/util/TutorialState.h"
#include "engine/base/ResetRegistry.h"

namespace TesseraFramework {

using engine::audio::MusicPlayer;

namespace {

engine::Ref<AudioController>& Instance() {
    static engine::Ref<AudioController> current;
    return current;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<TesseraFramework::AudioController>(),
                               [] { Instance().reset(); }};

}  // namespace

AudioController* AudioController::instance() { return Instance().get(); }

void AudioController::Awake() { Instance() = this; }

void AudioController::OnDestroy() {
    // A newer controller may have taken the slot in its own Awake; destroying the older one must
    // not clear it.
    if (Instance().get() == this) Instance().reset();
}

void AudioController::Start() {
    musicController = GetComponent<MusicController>();
    audioManager = MusicPlayer::Instance();
    // Players still in the tutorial hear no main music until a window switches it on.
    if (tutorial_state::IsFinished()) ChangeMusic(mainMusicKey, Transition::LinearFade, 0.5f);
}

MusicPlayer* AudioController::Package() {
    // Before Start the package is reached directly, so a window shown in the first frame plays too.
    if (!audioManager) audioManager = MusicPlayer::Instance();
    return audioManager.get();
}

void AudioController::ChangeMusic(std::string_view musicName, Transition transition,
                                  float transitionDuration) {
    if (MusicPlayer* p = Package()) p->PlayMusic(musicName, transition, transitionDuration);
}

void AudioController::ReturnToMainMusic() { ChangeMusic(mainMusicKey, Transition::LinearFade, 0.5f); }

void AudioController::StopMusic() {
    if (MusicPlayer* p = Package()) p->StopMusic();
}

void AudioController::PlayOneShotSoundEffect(std::string_view clipName,
                                             engine::Delegate<void()> callbackFunction) {
    if (MusicPlayer* p = Package()) p->PlaySound(clipName, 1, std::move(callbackFunction));
}

void AudioController::PlayRepeatSoundEffect(std::string_view clipName, int timesToRepeat) {
    if (MusicPlayer* p = Package()) p->PlaySound(clipName, timesToRepeat, {}, true);
}

void AudioController::PlayLoopSoundEffect(std::string_view clipName, float loopDuration) {
    MusicPlayer* p = Package();
    if (p == nullptr) return;
    engine::audio::AudioSource* source = p->PlaySound(clipName, -1, {}, false);
    // Set before the null check, so after a refused loop StopLoopingSoundEffect does nothing
    // instead of stopping an earlier effect.
    loopSource = source;
    if (source == nullptr) return;
    // A source handed out again belongs to its new effect alone.
    std::erase_if(loops_, [&](const Loop& l) { return !l.source || l.source.get() == source; });
    // The token tells two plays on one source apart. If loops 1 and 2 get the same source, record
    // 1 is erased above, so the timer of token 1 finds nothing and loop 2 runs until its own
    // timer.
    const uint64_t token = ++nextLoop_;
    loops_.push_back({source, source->clip(), token});
    Invoke(engine::Delegate<void()>::Bind(this, [this, token] { StopLoop(token); }), loopDuration);
}

void AudioController::StopLoop(uint64_t token) {
    auto it = std::find_if(loops_.begin(), loops_.end(), [&](const Loop& l) { return l.token == token; });
    if (it == loops_.end()) return;
    Loop loop = std::move(*it);
    // The record goes before the checks below, so it is dropped even when the source has moved on
    // and must not be stopped.
    loops_.erase(it);
    engine::audio::AudioSource* source = loop.source.get();
    MusicPlayer* p = Package();
    // Only while the source still plays this loop: stopped meanwhile, it may carry another sound.
    if (source == nullptr || p == nullptr || source->clip() != loop.clip || !source->loop()) return;
    p->StopSound(source);
}

void AudioController::StopLoopingSoundEffect() {
    // The loop's record stays in loops_ until its timer fires; StopLoop then compares the clip and
    // loop flag before it touches the source.
    if (MusicPlayer* p = Package(); p != nullptr && loopSource) p->StopSound(loopSource.get());
}

void AudioController::StopAllSFX() {
    if (MusicPlayer* p = Package()) p->StopAllSounds();
}

void AudioController::SetMusicVolume(float value) {
    if (MusicPlayer* p = Package()) p->SetMusicVolume(value);
}

void AudioController::SetSoundVolume(float value) {
    if (MusicPlayer* p = Package()) p->SetSoundVolume(value);
}

void AudioController::ToggleMusic(bool value) {
    if (MusicPlayer* p = Package()) p->SetMusicOn(value);
}

void AudioController::ToggleSound(bool value) {
    if (MusicPlayer* p = Package()) p->SetSoundOn(value);
}

void AudioController::ToggleMaster(bool value) {
    if (MusicPlayer* p = Package()) p->SetMasterMute(value);
}

bool AudioController::IsMusicOn() const {
    // A const query cannot store the player as Package() does, so it asks MusicPlayer again until
    // audioManager has been filled.
    return (audioManager ? audioManager.get() : MusicPlayer::Instance())->IsMusicOn();
}

bool AudioController::IsSoundOn() const {
    return (audioManager ? audioManager.get() : MusicPlayer::Instance())->IsSoundOn();
}

std::shared_ptr<engine::audio::AudioClip> AudioController::GetAudioClipByName(
    std::string_view clipName) const {
    return (audioManager ? audioManager.get() : MusicPlayer::Instance())->GetClipFromPlaylist(clipName);
}

void AudioController::ChangeMusicSnapShot(MusicKeys::MusicID musicID) {
    // musicController is filled in Start, so a snapshot change requested earlier throws.
    if (!musicController)
        throw engine::NullReferenceException("AudioController: there is no music controller");
    musicController->PlayMusicSnapShot(musicID);
}

}  // namespace TesseraFramework
