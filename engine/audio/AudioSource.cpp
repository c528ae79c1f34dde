/*
 * Runs playback as a small state machine without producing sound. Play, PlayDelayed and Stop
 * switch the main clip between Stopped, Scheduled and Playing, and Advance moves the position and
 * counts plays. Pause is a separate flag laid over that state, so it holds the main clip and the
 * one-shots together without losing their positions. Enabled sources sit in one shared list, which
 * UpdateAll walks with the frame's unscaled time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/UpdateList.h"

namespace engine::audio {

namespace {

UpdateList<AudioSource>& Active() {
    static UpdateList<AudioSource> list;
    return list;
}

// Runs before the clamps because std::clamp hands NaN back unchanged. Infinity takes the fallback
// too, so an infinite volume becomes 0, not 1.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void AudioSource::RegisterFrameStage() {
    Engine::AddFrameStage(
        FrameStage::Audio, engine::QualifiedTypeName<engine::audio::AudioSource>(),
        [] { AudioSource::UpdateAll(); }, 0);
}

AudioSource::~AudioSource() { Active().Remove(this); }

void AudioSource::OnEnable() {
    Active().Add(this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Active().Remove(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the clip already in use leaves playback and position alone.
    if (clip == clip_) return;
    if (state_ != State::Stopped) {
        state_ = State::Stopped;
        paused_ = false;
    }
    clip_ = std::move(clip);
    time_ = 0.0f;
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(Finite(volume, 0.0f), 0.0f, 1.0f); }
void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(Finite(pitch, 1.0f), 0.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(Finite(blend, 0.0f), 0.0f, 1.0f);
}
void AudioSource::SetPriority(int priority) { priority_ = std::clamp(priority, 0, 256); }

void AudioSource::SetTime(float seconds) {
    if (!clip_) {
        Debug::LogWarning("AudioSource.time: there is no clip to set the time of", this);
        return;
    }
    time_ = std::clamp(Finite(seconds, 0.0f), 0.0f, clip_->length());
}

int32_t AudioSource::timeSamples() const {
    if (!clip_) return 0;
    // The product is taken in double to keep long positions exact: 1.5 s at 44100 Hz gives 66150.
    // The clip's own sample count is the upper limit.
    return std::min(clip_->samples(),
                    static_cast<int32_t>(std::floor(static_cast<double>(time_) * clip_->frequency())));
}

void AudioSource::StartMain() {
    state_ = State::Playing;
    ++playCount_;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    if (!clip_) return;
    // Play restarts, except from a time set while stopped.
    if (state_ != State::Stopped || paused_) time_ = 0.0f;
    paused_ = false;
    StartMain();
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    if (!clip_) return;
    if (state_ != State::Stopped || paused_) time_ = 0.0f;
    paused_ = false;
    // Even a delay of 0 waits in Scheduled until the next Advance, and playCount rises only then.
    delay_ = std::max(0.0f, Finite(delaySeconds, 0.0f));
    state_ = State::Scheduled;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    oneShots_.push_back({std::move(clip), std::max(0.0f, Finite(volumeScale, 0.0f)), 0.0f});
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    paused_ = false;
    time_ = 0.0f;
    delay_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // An idle source ignores Pause. PlayOneShot does not clear the flag, so one set here would
    // hold back the next one-shot.
    if (state_ != State::Stopped || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return !paused_ && (state_ != State::Stopped || !oneShots_.empty()); }

float AudioSource::audibleVolume() const {
    if (mute_ || paused_ || state_ != State::Playing) return 0.0f;
    if (AudioListener::pause() && !ignoreListenerPause_) return 0.0f;
    float gain = volume_ * AudioListener::volume() * spatialGain();
    if (output_)
        if (auto mixer = output_->audioMixer()) gain *= mixer->GroupGain(output_.get());
    return gain;
}

void AudioSource::SetMinDistance(float d) {
    minDistance_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
    // Raising the minimum pushes the maximum up with it, since spatialGain counts on minDistance_
    // <= maxDistance_.
    maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::SetMaxDistance(float d) {
    maxDistance_ = std::isfinite(d) ? std::max(minDistance_, d) : minDistance_;
}

float AudioSource::spatialGain() const {
    if (spatialBlend_ <= 0.0f) return 1.0f;
    const AudioListener* listener = AudioListener::current();
    if (listener == nullptr) return 1.0f;
    const float d = Vector3::Distance(transform()->position(), listener->transform()->position());
    float fall = 1.0f;
    if (d > minDistance_) fall = minDistance_ / std::min(d, maxDistance_);
    // With minDistance 1, a distance of 4 and a blend of 0.5, fall is 0.25 and the result 1 - 0.75
    // * 0.5 = 0.625.
    return 1.0f + (fall - 1.0f) * spatialBlend_;
}

void AudioSource::Advance(float unscaledDelta) {
    if (paused_ || !std::isfinite(unscaledDelta) || unscaledDelta <= 0.0f) return;
    if (AudioListener::pause() && !ignoreListenerPause_) return;
    float dt = unscaledDelta;
    if (state_ == State::Scheduled) {
        delay_ -= dt;
        if (delay_ > 0.0f) {
            dt = 0.0f;
        } else {
            // The part of the frame beyond the delay goes to the clip: with 0.1 s left and a 0.25
            // s frame, it starts 0.15 s in.
            dt = -delay_;
            delay_ = 0.0f;
            StartMain();
        }
    }
    const float played = dt * pitch_;
    if (state_ == State::Playing && clip_) {
        const float length = clip_->length();
        time_ += played;
        if (time_ >= length) {
            if (loop_ && length > 0.0f) {
                // Every wrap is a new play of the clip.
                const double wraps = std::floor(static_cast<double>(time_) / length);
                // A 2 s clip at 5 s has wrapped twice: the time becomes 1 s and playCount_ rises
                // by 2.
                time_ = static_cast<float>(static_cast<double>(time_) - wraps * length);
                // Rounding back to float can land on the length itself, which would count as one
                // more wrap next frame.
                if (time_ >= length || time_ < 0.0f) time_ = 0.0f;
                // The cap keeps the cast within int when a very short clip meets a long frame.
                playCount_ += static_cast<int>(std::min(wraps, 1.0e6));
            } else {
                state_ = State::Stopped;
                time_ = 0.0f;
            }
        }
    }
    // One-shots take the whole frame, not dt, which a delay on the main clip may have cut to zero.
    const float shotStep = unscaledDelta * pitch_;
    for (auto& shot : oneShots_) shot.time += shotStep;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

std::vector<AudioSource*> AudioSource::ActiveSources() { return Active().Items(); }

void AudioSource::UpdateAll() {
    const float dt = Time::unscaledDeltaTime();
    Active().ForEach([&](AudioSource* s) { s->Advance(dt); });
}

}  // namespace engine::audio
