#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// The panels of a menu scene's options: main menu, options, pause, the overlay behind them and
// the menu button, switched by the scene-options component.
class PanelOptions : public engine::MonoBehaviour {
public:
    // The build index of the game scene of the menu and game pair; its overlay stays up.
    static constexpr int kGameSceneBuildIndex = 2;

    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> optionsMenu;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<engine::GameObject> menuButton;

    void ShowMainMenu();
    void DisableMainMenu();
    void HideMainMenu();
    void ShowOptionsMenu();
    void HideOptionsMenu();
    void ShowPauseMenu();
    void DisablePauseMenu();
    void HidePauseMenu();
    void EnableMenuButton();
    void DisableMenuButton();
};
