#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/MonoBehaviour.h"

// Plays clips on its object. Playback moves with real (unscaled) frame time times the pitch, as
// sound does: a clip that does not loop stops at its end, a looping one wraps. One-shots play
// beside the main clip, each until its own clip's end. Nothing is heard headless; everything a
// player would hear is readable: what plays, where, how loud (audibleVolume).
//
// As on the phone: a source with playOnAwake starts its clip when it is enabled (its object
// activated); disabling it stops it; Play on a disabled source is refused with a warning.
namespace engine::audio {

class AudioSource : public MonoBehaviour {
public:
    ~AudioSource() override;

    // Changing the clip stops what the source was playing (not its one-shots).
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // playback speed, clamped to 0..3
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // 0 flat .. 1 fully placed, clamped
    // A placed sound is at full volume up to minDistance from the listener and falls off as
    // minDistance / distance beyond it, no further than at maxDistance (world units).
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);  // at least 0
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);  // at least minDistance
    // The share of the volume left after the fall-off, blended by spatialBlend: 1 when flat or
    // with no listener.
    float spatialGain() const;
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
    int priority() const { return priority_; }
    void SetPriority(int priority);  // 0 (most important) .. 256
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { output_ = std::move(group); }

    // Seconds into the clip; setting it (clamped to the clip) also moves a paused or stopped
    // source's start point.
    float time() const { return time_; }
    void SetTime(float seconds);
    int32_t timeSamples() const;

    // From the start (or the time set while stopped); again from the start when already playing.
    void Play();
    // Starts after `delaySeconds` of real time; isPlaying already answers true while it waits.
    void PlayDelayed(float delaySeconds);
    // Plays a clip once beside the main one, at volume × volumeScale; a null clip is ignored.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Stops the main clip (time back to 0) and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // Playing (or waiting to) the main clip or a one-shot, and not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // The main clip is waiting for PlayDelayed's delay; seconds it has left.
    bool isScheduled() const { return state_ == State::Scheduled; }
    float delayRemaining() const { return state_ == State::Scheduled ? delay_ : 0.0f; }
    // Plays of the main clip since the source was made, counting loop restarts.
    int playCount() const { return playCount_; }

    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        float time = 0.0f;  // seconds into the clip
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

    // What the main clip would sound like now: volume × listener volume × the output group's gain
    // (and its parents') × the spatial gain; 0 when muted, paused, stopped or held by the listener's pause.
    float audibleVolume() const;

    // Moves playback on by `unscaledDelta` seconds of real time, as a frame does.
    void Advance(float unscaledDelta);
    static std::vector<AudioSource*> ActiveSources();
    // Moves every enabled source on by the frame's unscaled time; the engine calls it per frame.
    static void UpdateAll();
    // Puts UpdateAll in the frame's audio stage (engine::RegisterModules does, once).
    static void RegisterFrameStage();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State : uint8_t { Stopped, Scheduled, Playing };

    void StartMain();

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> output_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;
    int priority_ = 128;
    State state_ = State::Stopped;
    bool paused_ = false;
    float time_ = 0.0f;
    float delay_ = 0.0f;
    int playCount_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine::audio
