#pragma once

#include "engine/runtime/MonoBehaviour.h"

// The ears of the scene (on the camera, as a rule), and the global volume and pause every source
// obeys: a paused listener holds every source that does not ignore it.
namespace engine::audio {

class AudioListener : public MonoBehaviour {
public:
    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);

    // The listener placed sounds are heard from: the first enabled one on an active object
    // (null when there is none, and placed sounds are then heard flat).
    static AudioListener* current();

    // Back to full volume, not paused. Registered with the test reset.
    static void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::audio
