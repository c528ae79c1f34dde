/*
 * Keeps one volume, one pause flag and one list of enabled listeners for the whole program.
 * OnEnable appends a listener and OnDisable takes it out, so current(), the front of the list, is
 * the one enabled longest. With A then B enabled, disabling A makes B current, and A enabled again
 * queues behind B.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/ResetRegistry.h"

namespace engine::audio {

namespace {

struct State {
    float volume = 1.0f;
    bool paused = false;
    std::vector<AudioListener*> enabled;  // in enabling order
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::audio::AudioListener>(),
                               [] { AudioListener::Reset(); }};

}  // namespace

float AudioListener::volume() { return S().volume; }
void AudioListener::SetVolume(float volume) {
    // NaN would pass through clamp unchanged, so it is caught first; infinity also gives 0, not 1.
    S().volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
bool AudioListener::pause() { return S().paused; }
void AudioListener::SetPause(bool paused) { S().paused = paused; }
void AudioListener::Reset() {
    State& s = S();
    s.volume = 1.0f;
    s.paused = false;
    s.enabled.clear();  // the engine's reset takes the scene's objects with it
}

AudioListener* AudioListener::current() { return S().enabled.empty() ? nullptr : S().enabled.front(); }

void AudioListener::OnEnable() {
    auto& e = S().enabled;
    if (std::find(e.begin(), e.end(), this) == e.end()) e.push_back(this);
}

void AudioListener::OnDisable() {
    auto& e = S().enabled;
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
}

}  // namespace engine::audio
