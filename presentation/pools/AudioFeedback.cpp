/*
 * Plays a sound by its key through the shared AudioController, which is fetched at initialization
 * when the step is active.
 */
#include "presentation/pools/AudioFeedback.h"

void AudioFeedback::Initialization(engine::GameObject* owner) {
    engine::anim::Feedback::Initialization(owner);
    if (active) audioController = TesseraFramework::AudioController::instance();
}

void AudioFeedback::Play(engine::Vector3 position, float intensity) {
    engine::anim::Feedback::Play(position, intensity);
    // An inactive step neither plays nor looks the controller up.
    if (!active) return;
    // Covers a step that was inactive at Initialization or found no controller then; if there is
    // still none, no sound is played.
    if (!audioController) audioController = TesseraFramework::AudioController::instance();
    if (audioController) audioController->PlayOneShotSoundEffect(audioKeyToPlay);
}

void AudioFeedback::Stop(engine::Vector3 position, float intensity) {
    engine::anim::Feedback::Stop(position, intensity);
}
