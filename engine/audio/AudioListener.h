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

    // Back to full volume, not paused. Registered with the test reset.
    static void Reset();
};

}  // namespace engine::audio
