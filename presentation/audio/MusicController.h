#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/MonoBehaviour.h"

namespace TesseraFramework {

// Holder of the music track ids.
class MusicKeys {
public:
    enum class MusicID : int32_t { Music1 = 0, Music2 = 1 };
    static std::string ToString(MusicID id) { return id == MusicID::Music1 ? "Music1" : "Music2"; }
};

struct MusicTrack {
    MusicKeys::MusicID trackID = MusicKeys::MusicID::Music1;
    std::shared_ptr<engine::audio::AudioClip> audioClip;
    std::shared_ptr<engine::audio::AudioMixerGroup> mixerGroup;
    std::shared_ptr<engine::audio::AudioMixerSnapshot> snapShot;
};

// Looping music tracks that all play at once, each on its own mixer group; a mixer snapshot
// decides which one is heard.
class MusicController : public engine::MonoBehaviour {
public:
    float transitionTime = 0.5f;
    std::vector<MusicTrack> musicTracks;

    // One child "<track id>AudioSource" per track, looping its clip from its activation.
    void CreateAudioSourceObjects();
    // Moves the mixer to the first track with that id's snapshot over transitionTime. An id no
    // track has is a programming error (ArgumentException), as is a track without a snapshot.
    void PlayMusicSnapShot(MusicKeys::MusicID musicID);

protected:
    void Start() override;
};

}  // namespace TesseraFramework
