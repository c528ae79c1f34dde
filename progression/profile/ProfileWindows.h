/*
 * Declares the profile editor as a shared base with two windows built on it. The base does the
 * loading, name checks, saving, summary and timed close, and asks the derived window for what
 * differs: the widget holding the player name, the number of tabs, what a tab change shows and
 * what follows the first customization. Style choices are read from the profile manager, while
 * edited names stay in text widgets until ConfirmProfile hands them over. Initialize has to run
 * first, since it binds the handlers that the rest depends on.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/PictureLoads.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"
#include "presentation/windows/TabGroup.h"
#include "presentation/windows/TooltipController.h"
#include "progression/profile/PlayerProfile.h"
#include "progression/profile/PlayerProfileButton.h"
#include "progression/profile/PlayerStylesDisplay.h"
#include "progression/profile/ProfileTabs.h"

// Only pointers to the manager appear in this header, so a declaration is enough here.
class PlayerProfileManager;

// What the two profile windows share: the style pickers, the fixed skin and background buttons,
// the names and the summary, and the confirmation that saves and then closes a moment later.
class ProfileWindowBase : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kEmptyNameTooltip = "Please set your name!";
    static constexpr const char* kEmptyFarmNameTooltip = "Please set your farm name!";

    engine::Ref<engine::GameObject> avatarObject;
    engine::Ref<engine::GameObject> tabsButtons;
    engine::Ref<engine::GameObject> confirmButton;
    engine::Ref<engine::GameObject> doneBackgrounds;
    // Filled with the stored names when the profile has loaded, and again with the confirmed ones
    // on closing.
    engine::Ref<engine::ui::Text> placeHolderNameText;
    engine::Ref<engine::ui::Text> placeHolderFarmNameText;
    // Holds the farm name being edited, and not just a display of it: confirmation reads the name
    // back from this label.
    engine::Ref<engine::ui::Text> newFarmNameText;
    engine::Ref<TooltipController> tooltip;
    engine::Ref<TesseraFramework::UI::Utility::TabGroup> tabGroup;
    engine::Ref<PlayerStylesDisplay> hairsDisplay;
    engine::Ref<PlayerStylesDisplay> hairColorsDisplay;
    engine::Ref<PlayerStylesDisplay> accesoriesDisplay;
    engine::Ref<PlayerStylesDisplay> clothingDisplay;
    // Pressing one of these moves the frame within its own row. The two rows are framed
    // independently.
    std::vector<engine::Ref<PlayerProfileButton>> skinColorButtons;
    std::vector<engine::Ref<PlayerProfileButton>> backgroundButtons;
    // Seconds between a confirmation and the closing step. A further confirmation is refused
    // during this time.
    float timeToCloseWhenFinish = 3.0f;
    engine::Ref<engine::ui::Image> accesoryImage;
    engine::Ref<engine::ui::Image> upperHairImage;
    engine::Ref<engine::ui::Image> lowerHairImage;
    engine::Ref<engine::ui::Image> clothingImage;
    engine::Ref<engine::ui::Text> playerNameText;
    engine::Ref<engine::ui::Text> farmNameText;
    engine::Ref<engine::GameObject> accesoryBackground;
    // The step or tab now shown, counted from 0. Both windows set it back to 0 when they start
    // showing.
    int32_t currentIndex = 0;
    std::string temporalName;
    std::string temporalFarmName;

    // The player-name entry: a field in the first customization, a label in game.
    virtual std::string PlayerNameEntry() const = 0;
    virtual void SetPlayerNameEntry(const std::string& name) = 0;
    // An unset label reads as an empty name, which CheckNames then refuses.
    std::string FarmNameEntry() const { return newFarmNameText ? newFarmNameText->text() : std::string(); }
    void SetFarmNameEntry(const std::string& name) {
        if (newFarmNameText) newFarmNameText->SetText(name);
    }

    // Both windows keep the same order: refuse while closing, check the names, save, then start
    // the wait.
    virtual void ConfirmProfile() = 0;
    // Implementations store the index in currentIndex and accept one without a tab, in which case
    // the tab group is not told.
    virtual void SetTabStates(int32_t index) = 0;
    void GetRandomName();
    void GetRandomFarmName();
    void SetTemporalPlayerName(const std::string& name);
    void SetTemporalFarmName(const std::string& name);
    void OpenChangePlayerNamePopUp() { OpenNamePopUp(true, PlayerNameEntry()); }
    void OpenChangeFarmNamePopUp() { OpenNamePopUp(false, FarmNameEntry()); }
    void SetDoneAssets();
    void Initialize() override;
    // The confirmation's wait is running.
    bool isClosing() const { return closing_; }

protected:
    // Handed to the name dialog, so that it knows which of the two windows opened it.
    virtual bool IsTutorialWindow() const = 0;
    // The upper bound for indexes into the derived window's tabs: valid ones run from 0 to
    // TabCount() - 1.
    virtual int32_t TabCount() const = 0;
    // Refuses an empty name with its tooltip; true when both names are set.
    bool CheckNames();
    // Applies both names, then writes the profile.
    void ApplyNamesAndSave();
    // A routine, to be run through StartRoutine. It ends by calling ChangePlayerName.
    engine::Routine WaitToCloseWindow();
    // The closing step after the wait.
    void ChangePlayerName();
    // Called by ChangePlayerName when the first-time flag was still unset. The default does
    // nothing, and the wizard raises its event here.
    virtual void OnFirstCustomizationDone() {}
    void FrameCurrentFixedButtons();
    void OnTabIndexPressed(int32_t index) { SetTabStates(index); }
    PlayerProfileManager* Profile() const;
    void Start() override;

private:
    // May be called repeatedly: it does nothing once a manager has been found.
    void HookProfile();
    void OnFinisLoadingPlayerParts();
    void OnSkinColorPressed(PlayerProfileButton* button);
    void OnBackgroundPressed(PlayerProfileButton* button);
    // Each showing draws the avatar from the profile as it stands: the avatar only follows part
    // changes while it is shown.
    void OnStartShowingAvatar() { DrawAvatar(); }
    void DrawAvatar();
    void OnStartHiding() {}
    void OnFinishHiding() {}
    // True edits the player's name, false the farm's. Nothing opens if the dialog is not
    // registered.
    void OpenNamePopUp(bool playerName, const std::string& current);
    void ShowClothingPicture();

    // Set once and not cleared, so the button handlers are bound a single time however often the
    // window is shown.
    bool partsLoaded_ = false;
    // True as soon as a manager is found, even if it is still loading.
    bool profileHooked_ = false;
    bool closing_ = false;
    // The clothing sprite now held for the summary. It must go back through
    // AddressablesManager::Release before it is replaced.
    std::shared_ptr<engine::Sprite> clothingLoaded_;
    PictureLoads clothingPictures_;
};

// "Profile": the first customization, a wizard of four steps ending on the summary.
class PlayerProfileUI : public ProfileWindowBase {
public:
    static constexpr const char* kWindowId = "Profile";

    // Once, when the first customization has been confirmed and closed.
    static inline engine::Event<void()> OnFinishFirstCustomization;

    // An input field, so the player can type here directly. The in-game window has a plain label
    // in its place.
    engine::Ref<engine::ui::InputField> newPlayerNameText;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::GameObject> nextButton;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisableOnConfirm;
    // Hidden while the first customization is still to be done, and shown on later openings.
    std::vector<engine::Ref<engine::GameObject>> objectsToDisableOnTutorial;
    engine::Color selectedTabColor{0.3f, 0.75f, 0.3f, 1.0f};
    engine::Color deselectedTabColor{0.8f, 0.8f, 0.8f, 1.0f};
    // Bar colour of the steps before the current one.
    engine::Color doneTabColor{0.85f, 0.3f, 0.25f, 1.0f};
    // The order matters: a tab's position is its step number and picks the row of the step table.
    std::vector<engine::Ref<ProfileTabButton>> tabButtons;

    std::string PlayerNameEntry() const override {
        return newPlayerNameText ? newPlayerNameText->text() : std::string();
    }
    void SetPlayerNameEntry(const std::string& name) override {
        if (newPlayerNameText) newPlayerNameText->SetText(name);
    }
    void ConfirmProfile() override;
    void SetTabStates(int32_t index) override;
    void NextButtonPressed();
    void BackButtonPressed();
    void Initialize() override;

protected:
    bool IsTutorialWindow() const override { return true; }
    int32_t TabCount() const override { return static_cast<int32_t>(tabButtons.size()); }
    // The event is static, so listeners need no window instance to subscribe.
    void OnFirstCustomizationDone() override { OnFinishFirstCustomization.Invoke(); }

private:
    void OnStartShowing();
    void OnTabPressed(ProfileTabButton* tab);
};

// "ProfileInGame": the same editor from the farm, with free tabs and a discard.
class InGameProfileUI : public ProfileWindowBase {
public:
    static constexpr const char* kWindowId = "ProfileInGame";

    // A label that cannot be typed into: the name changes through the setter, for example with a
    // random name.
    engine::Ref<engine::ui::Text> newPlayerNameText;
    engine::Ref<engine::GameObject> discardButton;
    std::vector<engine::Ref<engine::GameObject>> objectsToDeactivateOnFinish;
    std::vector<engine::Ref<InGameProfileTabButton>> tabButtons;
    // The profile as it was when the window was opened: written by Show, read by DiscardChanges.
    std::string currentHairColor, currentHairStyle, currentSkinColor, currentAccesory, currentClothing,
        currentFarmName, currentPlayerName, currentBackgroundColor;

    std::string PlayerNameEntry() const override {
        return newPlayerNameText ? newPlayerNameText->text() : std::string();
    }
    void SetPlayerNameEntry(const std::string& name) override {
        if (newPlayerNameText) newPlayerNameText->SetText(name);
    }
    // The base window's Show runs first, then the buttons are reset and the profile is copied.
    void Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;
    void ConfirmProfile() override;
    void SetTabStates(int32_t index) override;
    // Returns to the state of the latest opening, not to that of the last tab change.
    void DiscardChanges();
    void Initialize() override;

protected:
    bool IsTutorialWindow() const override { return false; }
    int32_t TabCount() const override { return static_cast<int32_t>(tabButtons.size()); }

private:
    void OnStartShowing();
    void OnTabPressed(InGameProfileTabButton* tab);
};
