/*
 * Starts one looping source per track when the component starts and leaves them all running.
 * Switching music therefore starts or stops no clip; it only moves the mixer to the chosen track's
 * snapshot, so the tracks keep their playing positions.
 */
#include "presentation/audio/MusicController.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"

namespace TesseraFramework {

void MusicController::Start() { CreateAudioSourceObjects(); }

// Start already calls this. Existing children are not looked for, so a further call adds a second
// set of sources playing over the first.
void MusicController::CreateAudioSourceObjects() {
    for (const auto& track : musicTracks) {
        auto* child =
            engine::GameObject::Create(MusicKeys::ToString(track.trackID) + "AudioSource", transform());
        // Wired while inactive, so the source starts its clip when the object comes up.
        child->SetActive(false);
        auto* source = child->AddComponent<engine::audio::AudioSource>();
        source->SetClip(track.audioClip);
        source->SetOutputAudioMixerGroup(track.mixerGroup);
        source->SetLoop(true);
        source->SetPlayOnAwake(true);
        child->SetActive(true);
    }
}

void MusicController::PlayMusicSnapShot(MusicKeys::MusicID musicID) {
    for (const auto& track : musicTracks) {
        if (track.trackID != musicID) continue;
        // The first track with the id decides: a missing snapshot throws even if a later track
        // shares the id and has one.
        if (!track.snapShot)
            throw engine::ArgumentException("MusicController: the track " + MusicKeys::ToString(musicID) +
                                            " has no snapshot");
        track.snapShot->TransitionTo(transitionTime);
        return;
    }
    throw engine::ArgumentException("MusicController: no music track has the id " +
                                    MusicKeys::ToString(musicID));
}

}  // namespace TesseraFramework
