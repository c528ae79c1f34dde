/*
 * Connects the profile to the game scene with four small components: one opens the profile window
 * for a first customization, one enables the profile button by tutorial progress, one tints the
 * background, and one steps through the clothes. They act through events of the game controller,
 * the tutorial and the profile manager, and those that may start late first ask whether loading
 * has already finished.
 */
#include "progression/profile/ProfileControllers.h"

#include "core/startup/GameController.h"
#include "engine/base/Delegate.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/UITransitionType.h"
#include "progression/profile/PlayerProfileManager.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TutorialStep_Condition.h"

using Handler = engine::Delegate<void()>;
using PartHandler = engine::Delegate<void(PlayerPartsType)>;

// ---- First customization ----

void FirstCustomizationController::Start() {
    GameController* game = GameController::Instance();
    // Once loading has finished there may be no further event to wait for, so the check runs
    // directly.
    if (game->FinishedLoading())
        Check();
    else
        game->OnFinishLoading += Handler::Bind<&FirstCustomizationController::Check>(this);
}

void FirstCustomizationController::OnDestroy() {
    // Asked first so that Instance is not called when no controller is initialised, for instance
    // while the scene is being torn down.
    if (GameController::IsInitialized())
        GameController::Instance()->OnFinishLoading -=
            Handler::Bind<&FirstCustomizationController::Check>(this);
}

void FirstCustomizationController::Check() {
    // The window opens only while this flag is false.
    if (SunnyAcreTutorial::FirstTimeCustomization()) return;
    auto* menus = TesseraFramework::MenuController::Instance();
    // Both the menu controller and the window entry must exist before the window is looked up and
    // shown.
    if (menus == nullptr || !menus->menuWindowsDictionary.contains("Profile")) return;
    menus->ShowWindow(menus->GetWindowByID("Profile"), true,
                      static_cast<int>(TesseraFramework::UITransitionType::Instant), 0.0f);
}

// ---- Profile button ----

void ButtonProfileController::HandleButtonTutorial() {
    // Worked out anew after each completed step, so the step that finishes the tutorial is the one
    // that unlocks the button.
    if (buttonProfileUI) buttonProfileUI->SetInteractable(SunnyAcreTutorial::IsTutorialFinished());
}

void ButtonProfileController::OnEnable() {
    TesseraFramework::Tutorial::TutorialStep_Condition::OnCompleteAnyTutorialStep +=
        Handler::Bind<&ButtonProfileController::HandleButtonTutorial>(this);
}

void ButtonProfileController::OnDisable() {
    TesseraFramework::Tutorial::TutorialStep_Condition::OnCompleteAnyTutorialStep -=
        Handler::Bind<&ButtonProfileController::HandleButtonTutorial>(this);
}

// ---- Profile background ----

void BackgroundProfileController::Start() {
    // A reference set beforehand wins; otherwise the image on the same object is used.
    if (!backgroundImage) backgroundImage = GetComponent<engine::ui::Image>();
    PlayerProfileManager* manager = PlayerProfileManager::Instance();
    if (manager == nullptr) return;
    // A profile that is already loaded is drawn now, otherwise on its event. Later colour changes
    // arrive through PlayerPartChanged in both cases.
    if (manager->FinishedLoading())
        SetBackgroundColor();
    else
        manager->FinishLoading += Handler::Bind<&BackgroundProfileController::OnProfileLoad>(this);
    PlayerProfileManager::PlayerPartChanged +=
        PartHandler::Bind<&BackgroundProfileController::OnPartChanged>(this);
}

void BackgroundProfileController::OnDestroy() {
    PlayerProfileManager::PlayerPartChanged -=
        PartHandler::Bind<&BackgroundProfileController::OnPartChanged>(this);
}

void BackgroundProfileController::OnPartChanged(PlayerPartsType type) {
    if (type == PlayerPartsType::BackgroundColor) SetBackgroundColor();
}

void BackgroundProfileController::SetBackgroundColor() {
    PlayerProfileManager* manager = PlayerProfileManager::Instance();
    if (manager == nullptr || !backgroundImage) return;
    // An image without a material gets one of its own, as the colour is set as a material
    // property.
    if (!backgroundImage->material()) backgroundImage->SetMaterial(std::make_shared<engine::Material>());
    backgroundImage->material()->SetColor(PlayerProfileKeys::shaderBackgroundColorName,
                                          manager->CurrentPlayerParts().backgroundColor);
}

// ---- Clothing cycler ----

void ChangePlayerClothe::Start() {
    PlayerProfileManager* manager = PlayerProfileManager::Instance();
    if (manager == nullptr) return;
    manager->FinishLoading += Handler::Bind<&ChangePlayerClothe::OnLoadProfile>(this);
    PlayerProfileManager::PlayerPartChanged += PartHandler::Bind<&ChangePlayerClothe::OnPartChanged>(this);
    // Taken from the catalogue, not from the inventory, so the cycler steps through clothes the
    // player may not own.
    if (manager->stylesData) playerClothes = manager->stylesData->clothStyles;
}

void ChangePlayerClothe::OnDestroy() {
    PlayerProfileManager::PlayerPartChanged -= PartHandler::Bind<&ChangePlayerClothe::OnPartChanged>(this);
}

void ChangePlayerClothe::OnLoadProfile() {
    PlayerProfileManager* manager = PlayerProfileManager::Instance();
    if (manager == nullptr) return;
    // Starts the cycler at the clothes the profile holds. Empty entries are passed over, and
    // without a match the index keeps its value.
    for (size_t i = 0; i < playerClothes.size(); ++i)
        if (playerClothes[i] &&
            playerClothes[i]->partStyleName == manager->CurrentPlayerProfile().playerClothingStyle)
            currentClothIndex = static_cast<int32_t>(i);
}

void ChangePlayerClothe::Apply() {
    PlayerProfileManager* manager = PlayerProfileManager::Instance();
    if (manager == nullptr || playerClothes.empty()) return;
    // The index must lie within the list; the two step methods keep it there by wrapping. An empty
    // entry changes nothing, though the index has moved.
    const auto& style = playerClothes[static_cast<size_t>(currentClothIndex)];
    if (style) manager->ChangePlayerPart(PlayerPartsType::Clothing, style->partStyleName);
}

void ChangePlayerClothe::MoveNextCloth() {
    if (playerClothes.empty()) return;
    // With 3 clothes the index runs 0, 1, 2 and then 0 again.
    currentClothIndex =
        currentClothIndex + 1 >= static_cast<int32_t>(playerClothes.size()) ? 0 : currentClothIndex + 1;
    Apply();
}

void ChangePlayerClothe::PreviousCloth() {
    if (playerClothes.empty()) return;
    // With 3 clothes, stepping back from 0 gives 2.
    currentClothIndex =
        currentClothIndex - 1 < 0 ? static_cast<int32_t>(playerClothes.size()) - 1 : currentClothIndex - 1;
    Apply();
}
