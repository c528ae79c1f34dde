#pragma once

#include <string_view>

#include "engine/runtime/GameObject.h"

class Nimbo;

namespace Corvane::CentrilizedManager {
class ToolAudioManager;
}

// The manager hub of the game scene and the framework's popup templates.
struct HubBuilders {
    static constexpr std::string_view PopupAnimatorPath = "Animators/FrameworkPopup";
    static constexpr std::string_view MixerPath = "Audio/NimboMixer";

    // "Popups/AppExitPopup", "Popups/GDPR_OptOut", "Popups/CCPA_OptOut", "Popups/IOS14PopUp";
    // safe to call again.
    static void RegisterTemplates();

    // A confirmation prompt: title, message, accept and cancel buttons, a canvas group and the
    // popup animator with its "open" and "close" states.
    static void BuildConfirmationPopup(engine::GameObject& root, std::string_view title,
                                       std::string_view message, std::string_view accept,
                                       std::string_view cancel);

    // A one-button prompt (with an extra close button when `withClose`), built like the above.
    static void BuildModalPopup(engine::GameObject& root, std::string_view title, std::string_view message,
                                std::string_view accept, bool withClose);

    // The audio of the hub's object, from the shipped data: the engine with its mixer, the sound
    // collections, the music list and the facade wired to them. Call it while `hub` is inactive.
    static Corvane::CentrilizedManager::ToolAudioManager* BuildAudio(engine::GameObject& hub);

    // The "Nimbo" object with every tool manager it hands out: the framework popup stack on a
    // canvas of its own, the audio, the scene transition, the currency particle controller, the
    // game clock, the ads facade with its services and the backend. Its cheats reference stays
    // empty until the QA tools exist.
    static Nimbo* BuildHub(engine::Transform* parent = nullptr);
};
