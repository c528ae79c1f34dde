/*
 * Passes window sounds to the AudioController, which is looked up again at each call, so one that
 * appears later is used from then on. Requests made while there is none are dropped, not kept for
 * later.
 */
#include "presentation/windows/WindowAudio.h"

#include "presentation/audio/AudioController.h"

namespace TesseraFramework {

void WindowAudio::PlaySoundEffect(std::string_view name) {
    if (AudioController* audio = AudioController::instance()) audio->PlayOneShotSoundEffect(name);
}

void WindowAudio::ChangeMusic(std::string_view name, float fadeSeconds) {
    if (AudioController* audio = AudioController::instance())
        audio->ChangeMusic(name, AudioController::Transition::LinearFade, fadeSeconds);
}

void WindowAudio::ReturnToMainMusic() {
    if (AudioController* audio = AudioController::instance()) audio->ReturnToMainMusic();
}

}  // namespace TesseraFramework
