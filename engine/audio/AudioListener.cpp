#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ResetRegistry.h"

namespace engine::audio {

namespace {

struct State {
    float volume = 1.0f;
    bool paused = false;
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{"engine::audio::AudioListener", [] { AudioListener::Reset(); }};

}  // namespace

float AudioListener::volume() { return S().volume; }
void AudioListener::SetVolume(float volume) {
    S().volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
bool AudioListener::pause() { return S().paused; }
void AudioListener::SetPause(bool paused) { S().paused = paused; }
void AudioListener::Reset() { S() = State{}; }

}  // namespace engine::audio
