/*
 * Shows, hides and locks the panels of a menu scene. Each panel reference is optional: the helpers
 * skip an unset object or a missing component, so a scene may wire only the panels it has. Hiding
 * deactivates the object, while disabling leaves it visible and only stops its input.
 */
#include "presentation/audio/PanelOptions.h"

#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
void SetInteractable(const engine::Ref<engine::GameObject>& go, bool interactable) {
    if (!go) return;
    if (auto* group = go->GetComponent<engine::ui::CanvasGroup>()) group->SetInteractable(interactable);
}
// Switches the Button component alone; the object stays active and in view.
void SetButtonEnabled(const engine::Ref<engine::GameObject>& go, bool enabled) {
    if (!go) return;
    if (auto* button = go->GetComponent<engine::ui::Button>()) button->SetEnabled(enabled);
}
}  // namespace

void PanelOptions::ShowMainMenu() {
    SetActive(mainMenu, true);
    // Activating the object does not undo an earlier DisableMainMenu, so the group is made
    // interactable again here.
    SetInteractable(mainMenu, true);
}

void PanelOptions::DisableMainMenu() { SetInteractable(mainMenu, false); }

void PanelOptions::HideMainMenu() { SetActive(mainMenu, false); }

void PanelOptions::ShowOptionsMenu() {
    SetActive(optionsMenu, true);
    SetActive(overlay, true);
}

// With build index 2 the overlay stays up; in another scene, such as index 0, it goes with the
// options.
void PanelOptions::HideOptionsMenu() {
    SetActive(optionsMenu, false);
    // In the game scene the pause menu is still open under the options.
    SetActive(overlay, engine::SceneManager::GetActiveScene().buildIndex() == kGameSceneBuildIndex);
}

void PanelOptions::ShowPauseMenu() {
    SetActive(pauseMenu, true);
    SetActive(overlay, true);
}

void PanelOptions::DisablePauseMenu() { SetInteractable(pauseMenu, false); }

void PanelOptions::HidePauseMenu() {
    SetActive(pauseMenu, false);
    SetActive(overlay, false);
}

void PanelOptions::EnableMenuButton() { SetButtonEnabled(menuButton, true); }

void PanelOptions::DisableMenuButton() { SetButtonEnabled(menuButton, false); }
