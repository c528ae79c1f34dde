/*
 * Mixes the playing sources in software into one interleaved stereo buffer and queues it on an SDL
 * device. Open gets the device and registers Pump as a frame stage; Pump turns the last game
 * frame's duration into a number of stereo frames and hands Mix the buffer to fill, and Mix sums
 * main clips and one-shots through AddClip. The device, the mute flag and the reused buffer sit in
 * one static State. Close undoes both the device and the stage, so Open can follow it again.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine::audio {

namespace {

// SDL answers 0 only for a failed open, so a device id of 0 also serves as the closed state.
struct State {
    SDL_AudioDeviceID device = 0;
    bool muted = false;
    bool stageAdded = false;
    std::vector<float> buffer;  // reused from frame to frame
};

State& S() {
    static State s;
    return s;
}

// Close leaves the mute flag as it is, so the reset clears it separately.
const engine::AutoReset kReset{engine::QualifiedTypeName<engine::audio::SdlAudioOutput>(), [] {
                                   SdlAudioOutput::Close();
                                   S().muted = false;
                               }};

// Adds `frames` of the clip from `seconds` in, at `gain` and `pitch`, wrapping when it loops.
void AddClip(const AudioClip& clip, float seconds, float pitch, float gain, bool loop, int frames,
             std::vector<float>& out) {
    const auto& data = clip.data();
    const int ch = clip.channels();
    const int32_t length = clip.samples();
    // A length of 0 must not get past here: the wrap below would take fmod by zero.
    if (data.empty() || length <= 0 || gain <= 0.0f) return;
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 steps by 0.5.
    const double step = static_cast<double>(clip.frequency()) / SdlAudioOutput::kFrequency * pitch;
    double pos = static_cast<double>(seconds) * clip.frequency();
    for (int i = 0; i < frames; ++i, pos += step) {
        if (pos >= length) {
            if (!loop) return;
            // Keeping the overshoot avoids a jump at the seam: with length 100, position 100.5
            // goes on at 0.5.
            pos = std::fmod(pos, static_cast<double>(length));
        }
        // Linear between the two samples around the position (the next wraps when looping, and
        // holds at the end otherwise).
        const auto whole = static_cast<int32_t>(pos);
        const float f = static_cast<float>(pos - whole);
        int32_t next = whole + 1;
        if (next >= length) next = loop ? 0 : length - 1;
        const auto at = static_cast<size_t>(whole) * static_cast<size_t>(ch);
        const auto at2 = static_cast<size_t>(next) * static_cast<size_t>(ch);
        const float left = data[at] + (data[at2] - data[at]) * f;
        // A mono clip sounds equally on both sides; channels past the second are not read.
        const float right = ch > 1 ? data[at + 1] + (data[at2 + 1] - data[at + 1]) * f : left;
        out[static_cast<size_t>(i) * 2] += left * gain;
        out[static_cast<size_t>(i) * 2 + 1] += right * gain;
    }
}

// A one-shot's gain: the source's volume, group and listener, without the main clip's state.
float OneShotGain(const AudioSource& s, float scale) {
    if (s.mute() || s.isPaused()) return 0.0f;
    if (AudioListener::pause() && !s.ignoreListenerPause()) return 0.0f;
    float gain = s.volume() * AudioListener::volume() * scale * s.spatialGain();
    if (const auto& group = s.outputAudioMixerGroup())
        if (auto mixer = group->audioMixer()) gain *= mixer->GroupGain(group.get());
    return gain;
}

}  // namespace

bool SdlAudioOutput::Open() {
    State& s = S();
    if (s.device != 0) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Sound: no audio device (") + SDL_GetError() +
                          "); the game runs silent");
        return false;
    }
    // With no callback set, SDL takes its sound from SDL_QueueAudio; with no allowed changes it
    // converts from this format to the hardware's.
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (s.device == 0) {
        Debug::LogWarning(std::string("Sound: no audio device (") + SDL_GetError() +
                          "); the game runs silent");
        return false;
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(s.device, 0);
    if (!s.stageAdded) {
        s.stageAdded = true;
        // Before the sources move on, so the frame's mix starts where they stand.
        Engine::AddFrameStage(
            FrameStage::Audio, engine::QualifiedTypeName<engine::audio::SdlAudioOutput>(), [] { Pump(); },
            -1);
    }
    return true;
}

void SdlAudioOutput::Close() {
    State& s = S();
    if (s.device != 0) SDL_CloseAudioDevice(s.device);
    s.device = 0;
    if (s.stageAdded) Engine::RemoveFrameStage(engine::QualifiedTypeName<engine::audio::SdlAudioOutput>());
    s.stageAdded = false;
}

bool SdlAudioOutput::isOpen() { return S().device != 0; }
void SdlAudioOutput::SetMuted(bool muted) { S().muted = muted; }
bool SdlAudioOutput::muted() { return S().muted; }

void SdlAudioOutput::Mix(int frames, std::vector<float>& out) {
    out.assign(static_cast<size_t>(std::max(frames, 0)) * kChannels, 0.0f);
    if (frames <= 0) return;
    for (AudioSource* src : AudioSource::ActiveSources()) {
        if (src->clip() && !src->isScheduled())
            AddClip(*src->clip(), src->time(), src->pitch(), src->audibleVolume(), src->loop(), frames, out);
        // One-shots are mixed even while the main clip is only scheduled, and do not loop whatever
        // the source's own flag says.
        for (const auto& shot : src->oneShots())
            if (shot.clip)
                AddClip(*shot.clip, shot.time, src->pitch(), OneShotGain(*src, shot.volumeScale), false,
                        frames, out);
    }
    // Clamped after the whole sum: two voices at 0.8 reach 1.6 and are cut to 1.
    for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
}

void SdlAudioOutput::Pump() {
    State& s = S();
    if (s.device == 0 || s.muted) return;
    const Uint32 queued = SDL_GetQueuedAudioSize(s.device);
    // The limit is 11025 frames of 8 bytes, 88200 bytes. It is tested before mixing, so one long
    // frame can still take the queue past it.
    if (queued > static_cast<Uint32>(kMaxQueuedSeconds * kFrequency) * kChannels * sizeof(float)) return;
    // Unscaled, as the device plays in real time whatever the time scale: 1/60 s gives 735 frames.
    const int frames = static_cast<int>(std::lround(Time::unscaledDeltaTime() * kFrequency));
    Mix(frames, s.buffer);
    if (!s.buffer.empty())
        SDL_QueueAudio(s.device, s.buffer.data(), static_cast<Uint32>(s.buffer.size() * sizeof(float)));
}

}  // namespace engine::audio
