#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"

// Gives the button on its object a click sound from the sound controller's playlist.
class ButtonWithSound : public engine::MonoBehaviour {
public:
    std::string soundName = "FX_Plop";
    engine::Ref<engine::ui::Button> myButton;

    void PlayButtonSound();
    // For events wired on the object: plays the named clip.
    void PlaySoundEvent(std::string_view soundID);

protected:
    void Start() override;
};
