#pragma once

#include <vector>

// Sound through SDL audio: once per frame, before the sources move on, the frame's length of
// every playing source is mixed (clip samples at the source's time and pitch, scaled by its
// audible volume, which holds the mixer group's gain and mutes and the listener's volume and
// pause) and queued on the device as interleaved stereo floats. Clips without samples are
// silent. Muted output (--mute) still mixes nothing and queues nothing.
namespace engine::audio {

class SdlAudioOutput {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    // At most this much is kept queued ahead; beyond it a frame's mix is dropped.
    static constexpr float kMaxQueuedSeconds = 0.25f;

    // Opens the default output device and adds the frame stage; false (and logged) without one.
    static bool Open();
    static void Close();
    static bool isOpen();
    static void SetMuted(bool muted);
    static bool muted();

    // `frames` stereo frames of what is playing now, added into `out` (resized to fit).
    static void Mix(int frames, std::vector<float>& out);
    // Mixes the frame's time and queues it (the frame stage).
    static void Pump();
};

}  // namespace engine::audio
