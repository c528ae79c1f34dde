#pragma once

#include <string>

#include "engine/anim/Feedback.h"
#include "engine/runtime/Ref.h"
#include "presentation/audio/AudioController.h"

// A feedback step that plays one sound effect of the game's sound controller.
class AudioFeedback : public engine::anim::Feedback {
public:
    std::string audioKeyToPlay;
    engine::Ref<TesseraFramework::AudioController> audioController;

    void Initialization(engine::GameObject* owner) override;
    void Play(engine::Vector3 position, float intensity) override;
    // Stops only what this step started. The controller's own routines (music fades, the ends
    // of looping effects) belong to others and are left running; a one-shot plays out.
    void Stop(engine::Vector3 position, float intensity) override;
};
