/*
 * Fills the name dialog for either a player or a farm name and passes the result to a profile
 * window. SetTypeName has to run first, because the two flags it stores decide which random names
 * RandomizeName draws and which window and setter ConfirmName picks.
 */
#include "progression/profile/SetNameUI.h"

#include "presentation/windows/MenuController.h"
#include "progression/profile/PlayerProfileManager.h"
#include "progression/profile/ProfileWindows.h"

void SetNameUI::SetTypeName(bool playerName, const std::string& name, bool tutorial) {
    isPlayerName = playerName;
    isTutorial = tutorial;
    if (typeMode) typeMode->SetText(playerName ? "Set your name" : "Set your farm name");
    if (nameInput) nameInput->SetText(name);
}

void SetNameUI::RandomizeName() {
    PlayerProfileManager* manager = PlayerProfileManager::Instance();
    if (manager == nullptr || !nameInput) return;
    nameInput->SetText(isPlayerName ? manager->GetRandomPlayerName() : manager->GetRandomFarmName());
}

void SetNameUI::ConfirmName() {
    auto* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr) return;
    auto* target = dynamic_cast<ProfileWindowBase*>(
        menus->GetWindowByID(isTutorial ? PlayerProfileUI::kWindowId : InGameProfileUI::kWindowId));
    const std::string name = nameInput ? nameInput->text() : std::string();
    if (target != nullptr) {
        if (isPlayerName)
            target->SetTemporalPlayerName(name);
        else
            target->SetTemporalFarmName(name);
    }
    // The dialog closes even when the target window was not found, and the name is then dropped.
    menus->GoBack();
}
