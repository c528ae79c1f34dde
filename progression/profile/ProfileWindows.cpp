/*
 * Runs the profile editor in its two forms, the first-customization wizard and the in-game window.
 * Initialize binds the window events and tab presses, and the pickers are filled once, when the
 * profile manager has finished loading. Names being edited stay in the window's entries, while the
 * avatar, the frames and the summary pictures are drawn from the manager's current profile.
 * Confirming checks the names, saves, shows the summary and starts a wait, after which
 * ChangePlayerName hands the names over again and hides the window.
 */
#include "progression/profile/ProfileWindows.h"

#include <utility>

#include "core/catalogue/AddressablesManager.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"
#include "presentation/windows/MenuController.h"
#include "progression/profile/AvatarUI.h"
#include "progression/profile/PlayerProfileManager.h"
#include "progression/profile/SetNameUI.h"
#include "progression/tutorial/SunnyAcreTutorial.h"

using Handler = engine::Delegate<void()>;
using PressHandler = engine::Delegate<void(PlayerProfileButton*)>;
using TesseraFramework::MenuController;
using TesseraFramework::UI::Utility::TabButton;

namespace {
// A class-wide event: each run (and each test) starts with no listener left from the last.
const engine::AutoReset kReset{engine::QualifiedTypeName<PlayerProfileUI>(),
                               [] { PlayerProfileUI::OnFinishFirstCustomization.Clear(); }};

void SetShown(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& list, bool value) {
    for (const auto& go : list) SetShown(go, value);
}
// Passes a tab change on to the shared TabGroup as if the tab had been clicked. The group works
// with TabButton components, so a tab whose object has none is skipped.
template <class Tab>
void ClickTabGroup(TesseraFramework::UI::Utility::TabGroup* group, Tab* tab) {
    if (group == nullptr || tab == nullptr) return;
    if (auto* button = tab->gameObject()->template GetComponent<TabButton>())
        group->OnTabPointerClick(button);
}
}  // namespace

// ---- Shared ----

PlayerProfileManager* ProfileWindowBase::Profile() const { return PlayerProfileManager::Instance(); }

// Both derived windows call this before they bind their own handlers, so the shared ones are added
// to the events first.
void ProfileWindowBase::Initialize() {
    MenuWindow::Initialize();
    OnStartShowingEvent += Handler::Bind<&ProfileWindowBase::OnStartShowingAvatar>(this);
    OnStartHidingEvent += Handler::Bind<&ProfileWindowBase::OnStartHiding>(this);
    OnFinishHidingEvent += Handler::Bind<&ProfileWindowBase::OnFinishHiding>(this);
    HookProfile();
}

void ProfileWindowBase::Start() { HookProfile(); }

void ProfileWindowBase::HookProfile() {
    // The profile manager may wake after the window: it is looked for again when the window starts.
    if (profileHooked_) return;
    // Without a manager the hooked flag stays false, which is what lets the call from Start try
    // again.
    PlayerProfileManager* manager = Profile();
    if (manager == nullptr) return;
    profileHooked_ = true;
    // If loading is already over there is no event left to wait for, so the setup runs at once.
    // Otherwise it runs when FinishLoading is raised.
    if (manager->FinishedLoading())
        OnFinisLoadingPlayerParts();
    else
        manager->FinishLoading += Handler::Bind<&ProfileWindowBase::OnFinisLoadingPlayerParts>(this);
}

void ProfileWindowBase::OnFinisLoadingPlayerParts() {
    // A second run would bind the press handlers again, and one press would then be handled twice.
    if (partsLoaded_) return;
    partsLoaded_ = true;
    FrameCurrentFixedButtons();
    for (auto& button : skinColorButtons)
        if (button)
            button->ProfileButtonPressed += PressHandler::Bind<&ProfileWindowBase::OnSkinColorPressed>(this);
    for (auto& button : backgroundButtons)
        if (button)
            button->ProfileButtonPressed += PressHandler::Bind<&ProfileWindowBase::OnBackgroundPressed>(this);
    if (PlayerProfileManager* manager = Profile()) {
        if (placeHolderNameText) placeHolderNameText->SetText(manager->PlayerName());
        if (placeHolderFarmNameText) placeHolderFarmNameText->SetText(manager->FarmName());
    }
    for (auto* display : {&hairsDisplay, &hairColorsDisplay, &accesoriesDisplay, &clothingDisplay})
        if (*display) (*display)->LoadAvailableStyles();
    DrawAvatar();
}

// Does nothing when the avatar object is not set or carries no AvatarUI.
void ProfileWindowBase::DrawAvatar() {
    if (!avatarObject) return;
    if (auto* avatar = avatarObject->GetComponent<AvatarUI>()) avatar->SetAvatarClothes();
}

// Moves the frame in both fixed rows to the button that reports the current style. Each row is
// handled apart: first the match is looked up, then all frames are cleared and the match is
// framed.
void ProfileWindowBase::FrameCurrentFixedButtons() {
    for (auto* list : {&skinColorButtons, &backgroundButtons}) {
        PlayerProfileButton* current = nullptr;
        // The loop does not stop at a match, so the last matching button wins if several report
        // the current style.
        for (auto& button : *list)
            if (button && button->IsCurrentStyle()) current = button.get();
        // Without a match the row keeps the frames it has.
        if (current == nullptr) continue;
        for (auto& button : *list)
            if (button) button->EnableFrame(false);
        current->EnableFrame(true);
    }
}

// Moves the frame to the pressed button by clearing the row first, so two buttons are not left
// framed. It does not touch the profile. A null press just clears the row.
void ProfileWindowBase::OnSkinColorPressed(PlayerProfileButton* pressed) {
    for (auto& button : skinColorButtons)
        if (button) button->EnableFrame(false);
    if (pressed != nullptr) pressed->EnableFrame(true);
}

void ProfileWindowBase::OnBackgroundPressed(PlayerProfileButton* pressed) {
    for (auto& button : backgroundButtons)
        if (button) button->EnableFrame(false);
    if (pressed != nullptr) pressed->EnableFrame(true);
}

void ProfileWindowBase::GetRandomName() {
    if (PlayerProfileManager* manager = Profile()) SetPlayerNameEntry(manager->GetRandomPlayerName());
}

void ProfileWindowBase::GetRandomFarmName() {
    if (PlayerProfileManager* manager = Profile()) SetFarmNameEntry(manager->GetRandomFarmName());
}

// The name goes into the entry and not to the manager, which receives it at confirmation.
void ProfileWindowBase::SetTemporalPlayerName(const std::string& name) {
    temporalName = name;
    SetPlayerNameEntry(name);
}

void ProfileWindowBase::SetTemporalFarmName(const std::string& name) {
    temporalFarmName = name;
    SetFarmNameEntry(name);
}

void ProfileWindowBase::OpenNamePopUp(bool playerName, const std::string& current) {
    MenuController* menus = MenuController::Instance();
    // The dictionary is asked first, so the lookup by id is made only for a registered window.
    if (menus == nullptr || !menus->menuWindowsDictionary.contains(SetNameUI::kWindowId)) return;
    auto* dialog = dynamic_cast<SetNameUI*>(menus->GetWindowByID(SetNameUI::kWindowId));
    if (dialog == nullptr) return;
    // The dialog is told which name it edits, and its present value, before it is shown.
    dialog->SetTypeName(playerName, current, IsTutorialWindow());
    menus->ShowWindow(dialog, false);
}

// The player name is tested first: with both names empty, only the player-name tooltip appears,
// and the farm name is reported on a later try.
bool ProfileWindowBase::CheckNames() {
    const char* refusal = nullptr;
    if (PlayerNameEntry().empty())
        refusal = kEmptyNameTooltip;
    else if (FarmNameEntry().empty())
        refusal = kEmptyFarmNameTooltip;
    if (refusal == nullptr) return true;
    if (tooltip) tooltip->SendTooltip(refusal);
    return false;
}

void ProfileWindowBase::ApplyNamesAndSave() {
    PlayerProfileManager* manager = Profile();
    if (manager == nullptr) return;
    // Both names go to the manager before the save, or the profile would be written with the old
    // ones.
    manager->ChangePlayersName(PlayerNameEntry());
    manager->ChangeFarmName(FarmNameEntry());
    manager->SavePlayerprofile();
}

// Keeps closing_ true for the length of the wait, so that another press on confirm is refused. It
// is cleared before the closing step, so the window can be confirmed again at its next showing.
engine::Routine ProfileWindowBase::WaitToCloseWindow() {
    closing_ = true;
    co_await engine::WaitForSeconds{timeToCloseWhenFinish};
    closing_ = false;
    ChangePlayerName();
}

void ProfileWindowBase::ChangePlayerName() {
    // The entries are checked again because they can change during the wait. If one is empty,
    // neither the flag nor the profile is touched and the window is not hidden.
    if (!CheckNames()) return;
    if (!SunnyAcreTutorial::FirstTimeCustomization()) {
        // The flag is set before the hook runs, so listeners already see the customization as
        // done, and later closings skip this block while the flag stays set.
        SunnyAcreTutorial::SetFirstTimeCustomization(true);
        OnFirstCustomizationDone();
    }
    if (PlayerProfileManager* manager = Profile()) {
        manager->ChangePlayersName(PlayerNameEntry());
        manager->ChangeFarmName(FarmNameEntry());
    }
    // The placeholders take over the confirmed names, since they were otherwise filled only when
    // the profile loaded.
    if (placeHolderNameText) placeHolderNameText->SetText(PlayerNameEntry());
    if (placeHolderFarmNameText) placeHolderFarmNameText->SetText(FarmNameEntry());
    // This window closes, not whichever is on top: the wait lets the player open another (the
    // name dialog) or the first customisation's end set one off (the tutorial's next dialog).
    if (MenuController* menus = MenuController::Instance()) menus->HideWindow(this);
}

// Fills the summary from two sources: pictures come from the manager's current parts, names from
// the window's entries. That is why the wizard can show names on its last step before they are
// saved.
void ProfileWindowBase::SetDoneAssets() {
    PlayerProfileManager* manager = Profile();
    if (manager == nullptr) return;
    const CurrentPlayerParts& parts = manager->CurrentPlayerParts();
    // The "none" accessory is a key of its own and not an empty string. For it the background and
    // the image are both hidden.
    const bool none = manager->CurrentPlayerProfile().playerAccesory == AccesoriesKeys::NoneAccesoryKey;
    SetShown(accesoryBackground, !none);
    if (accesoryImage) {
        accesoryImage->SetEnabled(!none);
        if (!none) accesoryImage->SetSprite(parts.accesorySprite);
    }
    if (upperHairImage) {
        if (parts.upperHairSprite) upperHairImage->SetSprite(parts.upperHairSprite);
        SetHairColor(*upperHairImage, parts.hairColor);
    }
    if (lowerHairImage) {
        lowerHairImage->SetSprite(parts.lowerHairSprite);
        // Without a lower hair sprite the image is disabled, so no empty picture is drawn. It
        // comes back when a style has one.
        lowerHairImage->SetEnabled(parts.lowerHairSprite != nullptr);
        SetHairColor(*lowerHairImage, parts.hairColor);
    }
    ShowClothingPicture();
    if (playerNameText) playerNameText->SetText(PlayerNameEntry());
    if (farmNameText) farmNameText->SetText(FarmNameEntry());
}

// Shows the first idle-pose sprite of the current clothing, loaded on request. One loaded sprite
// is held at a time, and the previous one is given up before the next is asked for.
void ProfileWindowBase::ShowClothingPicture() {
    PlayerProfileManager* manager = Profile();
    if (manager == nullptr || !clothingImage) return;
    clothingPictures_.Forget();
    if (clothingLoaded_) {
        // The image is cleared before the release so that it does not go on showing a sprite that
        // was given back. A different sprite on it is left alone.
        if (clothingImage->sprite() == clothingLoaded_) clothingImage->SetSprite(nullptr);
        AddressablesManager::Release(clothingLoaded_);
        clothingLoaded_.reset();
    }
    const auto& clothes = manager->CurrentPlayerParts().clothesData;
    const ClothingForPose* idle = clothes ? clothes->ForPose(Poses::Idle) : nullptr;
    // Clothing without an idle pose or sprites ends here, with the previous sprite already
    // released.
    if (idle == nullptr || idle->clothSprites.empty()) return;
    clothingPictures_.Load(this, idle->clothSprites.front(), [this](std::shared_ptr<engine::Sprite> sprite) {
        // The image may be gone when the load finishes. Nothing would then hold the sprite, so it
        // is released at once.
        if (!clothingImage) {
            AddressablesManager::Release(sprite);
            return;
        }
        // The copy must come before the move on the next line, which empties the local pointer.
        // The kept pointer is what the next call releases.
        clothingLoaded_ = sprite;
        clothingImage->SetSprite(std::move(sprite));
    });
}

// ---- First customization ----

void PlayerProfileUI::Initialize() {
    ProfileWindowBase::Initialize();
    OnStartShowingEvent += Handler::Bind<&PlayerProfileUI::OnStartShowing>(this);
    for (auto& tab : tabButtons)
        if (tab)
            tab->SelectTab +=
                engine::Delegate<void(ProfileTabButton*)>::Bind<&PlayerProfileUI::OnTabPressed>(this);
}

void PlayerProfileUI::OnStartShowing() {
    currentIndex = 0;
    // The flag is false until the first customization has been completed, so these objects are
    // hidden during that first run and shown later.
    ShowAll(objectsToDisableOnTutorial, SunnyAcreTutorial::FirstTimeCustomization());
    if (PlayerProfileManager* manager = Profile()) {
        SetPlayerNameEntry(manager->GetRandomPlayerName());
        // An empty player name stands for a profile not yet named, so the farm entry gets the
        // default. Otherwise the stored farm name is kept.
        SetFarmNameEntry(manager->PlayerName().empty() ? "Sunny Acre" : manager->FarmName());
    }
    // Every showing starts on the first step, whatever an earlier one left.
    SetTabStates(0);
}

// Finds the step by comparing pointers, since the event carries the tab and not its position.
void PlayerProfileUI::OnTabPressed(ProfileTabButton* tab) {
    for (size_t i = 0; i < tabButtons.size(); ++i)
        if (tabButtons[i].get() == tab) SetTabStates(static_cast<int32_t>(i));
}

// Moves the wizard to a step: recolours the tabs, tells the tab group, then shows the objects that
// belong to the step.
void PlayerProfileUI::SetTabStates(int32_t index) {
    currentIndex = index;
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        ProfileTabButton* tab = tabButtons[i].get();
        if (tab == nullptr) continue;
        const auto at = static_cast<int32_t>(i);
        // With four tabs and index 2, tabs 0 and 1 become Done, tab 2 Selected and tab 3
        // Deselected. The selected tab's bar still has the deselected colour, so only steps
        // already passed have a coloured bar.
        if (at < index)
            tab->SetState(ProfileTabButton::ProfileTabState::Done, doneTabColor, doneTabColor);
        else if (at == index)
            tab->SetState(ProfileTabButton::ProfileTabState::Selected, selectedTabColor, deselectedTabColor);
        else
            tab->SetState(ProfileTabButton::ProfileTabState::Deselected, deselectedTabColor,
                          deselectedTabColor);
    }
    // The index is not clamped on entry, so it is checked before it is used on the vector.
    if (index >= 0 && index < TabCount())
        ClickTabGroup(tabGroup.get(), tabButtons[static_cast<size_t>(index)].get());
    struct Step {
        bool avatar, back, next, confirm, done, tabs;
    };
    // One row per step, in the field order of Step. Step 0 has no back button, step 2 hides the
    // avatar, and step 3 replaces next and the tabs with confirm and the summary.
    static constexpr Step kSteps[] = {{true, false, true, false, false, true},
                                      {true, true, true, false, false, true},
                                      {false, true, true, false, false, true},
                                      {true, true, false, true, true, false}};
    if (index < 0 || index > 3) return;
    const Step& step = kSteps[index];
    SetShown(avatarObject, step.avatar);
    SetShown(backButton, step.back);
    SetShown(nextButton, step.next);
    SetShown(confirmButton, step.confirm);
    SetShown(doneBackgrounds, step.done);
    SetShown(tabsButtons, step.tabs);
    // The summary is filled on arrival, so it shows the choices made in the earlier steps.
    if (index == 3) SetDoneAssets();
}

void PlayerProfileUI::NextButtonPressed() {
    // Stops at the last tab: with four tabs, index 3 gives min(4, 3) = 3. With no tabs, TabCount()
    // - 1 is -1 and the inner max raises it to 0.
    SetTabStates(std::min(currentIndex + 1, std::max(TabCount() - 1, 0)));
}

// On the first step max(-1, 0) keeps the index at 0.
void PlayerProfileUI::BackButtonPressed() { SetTabStates(std::max(currentIndex - 1, 0)); }

void PlayerProfileUI::ConfirmProfile() {
    // A confirmation is already waiting to close, and a second one would start another wait.
    if (isClosing()) return;
    // An empty name is refused here, before anything is saved or hidden.
    if (!CheckNames()) return;
    SetShown(tabsButtons, false);
    SetShown(confirmButton, false);
    SetShown(doneBackgrounds, true);
    ApplyNamesAndSave();
    ShowAll(objectsToDisableOnConfirm, false);
    SetDoneAssets();
    // The summary stays up during the wait. The window is hidden afterwards, in ChangePlayerName.
    StartRoutine(WaitToCloseWindow());
}

// ---- In game ----

void InGameProfileUI::Initialize() {
    ProfileWindowBase::Initialize();
    OnStartShowingEvent += Handler::Bind<&InGameProfileUI::OnStartShowing>(this);
    for (auto& tab : tabButtons)
        if (tab)
            tab->SelectTab +=
                engine::Delegate<void(InGameProfileTabButton*)>::Bind<&InGameProfileUI::OnTabPressed>(this);
}

void InGameProfileUI::OnTabPressed(InGameProfileTabButton* tab) {
    for (size_t i = 0; i < tabButtons.size(); ++i)
        if (tabButtons[i].get() == tab) SetTabStates(static_cast<int32_t>(i));
}

void InGameProfileUI::OnStartShowing() {
    currentIndex = 0;
    SetTabStates(0);
    if (PlayerProfileManager* manager = Profile()) {
        // A profile without a player name gets suggestions in both entries. Otherwise both entries
        // start from the stored names, dropping edits left from an earlier showing.
        if (manager->PlayerName().empty()) {
            SetPlayerNameEntry(manager->GetRandomPlayerName());
            SetFarmNameEntry("Sunny Acre");
        } else {
            SetPlayerNameEntry(manager->PlayerName());
            SetFarmNameEntry(manager->FarmName());
        }
    }
}

// Prepares each opening: brings back the buttons a confirmation has hidden, and copies the profile
// so that DiscardChanges can return to it.
void InGameProfileUI::Show(float animationTime, TesseraFramework::UITransitionType animationType,
                           float showDelay, Callback OnComplete) {
    ProfileWindowBase::Show(animationTime, animationType, showDelay, std::move(OnComplete));
    SetShown(tabsButtons, true);
    SetShown(confirmButton, true);
    SetShown(discardButton, true);
    SetShown(doneBackgrounds, false);
    if (PlayerProfileManager* manager = Profile()) {
        const PlayerProfile& profile = manager->CurrentPlayerProfile();
        // These are copies, so later changes to the manager's profile do not alter them.
        currentHairColor = profile.playerHairColor;
        currentHairStyle = profile.playerHairStyle;
        currentSkinColor = profile.playerSkinColorStyle;
        currentAccesory = profile.playerAccesory;
        currentClothing = profile.playerClothingStyle;
        currentFarmName = profile.farmName;
        currentPlayerName = profile.playerName;
        currentBackgroundColor = profile.playerBackgroundColor;
    }
    FrameCurrentFixedButtons();
}

void InGameProfileUI::SetTabStates(int32_t index) {
    currentIndex = index;
    for (size_t i = 0; i < tabButtons.size(); ++i)
        if (tabButtons[i])
            tabButtons[i]->SetState(static_cast<int32_t>(i) == index
                                        ? InGameProfileTabButton::ProfileTabState::Selected
                                        : InGameProfileTabButton::ProfileTabState::Deselected);
    // Tab 2 is shown without the avatar, as is step 2 of the wizard.
    SetShown(avatarObject, index != 2);
    if (index >= 0 && index < TabCount())
        ClickTabGroup(tabGroup.get(), tabButtons[static_cast<size_t>(index)].get());
}

void InGameProfileUI::ConfirmProfile() {
    if (isClosing()) return;
    if (!CheckNames()) return;
    SetDoneAssets();
    SetShown(tabsButtons, false);
    SetShown(confirmButton, false);
    SetShown(discardButton, false);
    SetShown(doneBackgrounds, true);
    // Confirming from tab 2 would otherwise leave the avatar hidden beside the summary.
    SetShown(avatarObject, true);
    ShowAll(objectsToDeactivateOnFinish, false);
    ApplyNamesAndSave();
    StartRoutine(WaitToCloseWindow());
}

// Puts back the parts and names copied by Show, going through the manager's own change calls. The
// window stays open, with its entries reset as well.
void InGameProfileUI::DiscardChanges() {
    PlayerProfileManager* manager = Profile();
    if (manager == nullptr) return;
    manager->ChangePlayerPart(PlayerPartsType::Hair, currentHairStyle);
    manager->ChangePlayerPart(PlayerPartsType::HairColor, currentHairColor);
    manager->ChangePlayerPart(PlayerPartsType::SkinColor, currentSkinColor);
    manager->ChangePlayerPart(PlayerPartsType::Clothing, currentClothing);
    manager->ChangePlayerPart(PlayerPartsType::Accesory, currentAccesory);
    manager->ChangePlayerPart(PlayerPartsType::BackgroundColor, currentBackgroundColor);
    manager->ChangeFarmName(currentFarmName);
    manager->ChangePlayersName(currentPlayerName);
    SetPlayerNameEntry(currentPlayerName);
    SetFarmNameEntry(currentFarmName);
    // The frames come last, once the fixed styles are restored, so they mark the restored buttons
    // and not the discarded choice.
    FrameCurrentFixedButtons();
}
