/*
 * Plays a named clip through the sound controller when the button is clicked; without a Button on
 * the object nothing is bound, and without a controller the click stays silent.
 */
#include "presentation/audio/ButtonWithSound.h"

#include "engine/base/Delegate.h"
#include "presentation/audio/AudioController.h"

void ButtonWithSound::Start() {
    myButton = GetComponent<engine::ui::Button>();
    if (!myButton) return;
    myButton->onClick.AddListener(engine::Delegate<void()>::Bind<&ButtonWithSound::PlayButtonSound>(this));
}

void ButtonWithSound::PlayButtonSound() { PlaySoundEvent(soundName); }

void ButtonWithSound::PlaySoundEvent(std::string_view soundID) {
    if (auto* controller = TesseraFramework::AudioController::instance())
        controller->PlayOneShotSoundEffect(soundID);
}
