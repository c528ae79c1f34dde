/*
 * Drives the profile windows by calling their methods directly, then reads the result from active
 * states, texts, the manager's current profile and the stored profile string. Style changes reach
 * the manager at once, while typed names wait in the window until it is confirmed. Several tests
 * mark the first customization as done before building the scene, because the wizard otherwise
 * opens by itself. What survives a restart is checked by saving, restarting and building a second
 * scene.
 */
#include "progression/profile/ProfileWindows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "progression/levels/FarmLevelUI.h"
#include "progression/profile/AvatarUI.h"
#include "progression/profile/ProfileControllers.h"
#include "progression/profile/SetNameUI.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "tests/progression/profile/ProfileFixture.h"

namespace profile_test {
namespace {

class ProfileWindowsTest : public ProfileTest {
protected:
    template <class T>
    T* Window(const char* id) {
        // Gives null when the window found under the id is of another type; most callers
        // dereference the result straight away, so id and type have to match.
        return dynamic_cast<T*>(menus->GetWindowByID(id));
    }
    PlayerProfileUI* First() { return Window<PlayerProfileUI>("Profile"); }
    InGameProfileUI* InGame() { return Window<InGameProfileUI>("ProfileInGame"); }
    // Half a second of running time lets a window finish opening or closing before its state is
    // read.
    void Settle() { RunFor(0.5f); }
    void OpenInGame() {
        menus->ShowWindow("ProfileInGame", true);
        Settle();
    }
};

TEST_F(ProfileWindowsTest, TheFirstCustomizationNamesThePlayerAndClosesThreeSecondsAfterConfirm) {
    // Counted rather than flagged, so the check near the end shows that the event was raised
    // exactly once.
    int finished = 0;
    PlayerProfileUI::OnFinishFirstCustomization += [&] { ++finished; };
    Build();
    Settle();
    PlayerProfileUI* window = First();
    ASSERT_TRUE(menus->IsWindowShowing("Profile")) << "opens by itself at a first start";
    EXPECT_EQ(window->FarmNameEntry(), "Sunny Acre");
    EXPECT_FALSE(window->PlayerNameEntry().empty());

    // The steps are numbered 0 to 3, so three presses lead from the first to the last, and the
    // fourth checks that the index does not run past the end.
    window->NextButtonPressed();
    window->NextButtonPressed();
    window->NextButtonPressed();
    window->NextButtonPressed();
    EXPECT_EQ(window->currentIndex, 3) << "Next on the last step stays";
    // On the last step Confirm takes the place of Next, and the tabs disappear with it.
    EXPECT_TRUE(window->confirmButton->activeSelf());
    EXPECT_FALSE(window->nextButton->activeSelf());
    EXPECT_FALSE(window->tabsButtons->activeSelf());

    // The hairdo goes straight to the manager, whereas the two names reach it only through the
    // confirm.
    Manager()->ChangePlayerPart(PlayerPartsType::Hair, "LongHair");
    window->SetTemporalPlayerName("Ana");
    window->SetTemporalFarmName("Oak Hollow");
    window->ConfirmProfile();
    EXPECT_NE(StoredProfile().find(R"("playerName":"Ana","farmName":"Oak Hollow")"), std::string::npos)
        << "the names are applied before the profile is saved";
    // The two waits bracket the three-second delay: after 2.8 s the window must still be open,
    // after 3.3 s it must be closed. The customization flag has to turn over with the close and
    // not at the moment of confirming.
    RunFor(2.8f);
    EXPECT_TRUE(menus->IsWindowShowing("Profile")) << "not closed at once";
    EXPECT_FALSE(SunnyAcreTutorial::FirstTimeCustomization());
    RunFor(0.5f);
    EXPECT_FALSE(menus->IsWindowShowing("Profile"));
    EXPECT_TRUE(SunnyAcreTutorial::FirstTimeCustomization());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(FarmLevelUI::instance()->playerName->text(), "Ana");

    // The second Build creates a new scene and reads the profile back from storage. Window
    // pointers taken before this point must not be used afterwards.
    SaveAndRestart();
    Build();
    Settle();
    EXPECT_FALSE(menus->IsWindowShowing("Profile")) << "stays shut once confirmed";
    EXPECT_EQ(Manager()->PlayerName(), "Ana");
    EXPECT_EQ(Manager()->FarmName(), "Oak Hollow");
    EXPECT_EQ(Manager()->CurrentPlayerProfile().playerHairStyle, "LongHair");
    EXPECT_EQ(FarmLevelUI::instance()->farmName->text(), "Oak Hollow") << "the badge reads the loaded names";
}

TEST_F(ProfileWindowsTest, AnEmptyNameIsRefusedAtConfirmBeforeAnythingIsSavedOrHidden) {
    struct Case {
        const char* player;
        const char* farm;
        const char* tooltip;
    } cases[] = {{"", "Oak", "Please set your name!"}, {"Ana", "", "Please set your farm name!"}};
    Build();
    Settle();
    for (const Case& c : cases) {
        // Both windows share the base class's confirm, so each case runs on both. The in-game
        // window is called directly without being opened first.
        for (ProfileWindowBase* window :
             {static_cast<ProfileWindowBase*>(First()), static_cast<ProfileWindowBase*>(InGame())}) {
            // Taken afresh in every round, so the comparison below catches a save made by this
            // very confirm.
            const std::string stored = StoredProfile();
            window->SetTemporalPlayerName(c.player);
            window->SetTemporalFarmName(c.farm);
            // Switched on by hand because the wizard has not been taken to its last step. Finding
            // it still active afterwards shows that the refused confirm did not hide it.
            window->confirmButton->SetActive(true);
            window->ConfirmProfile();
            EXPECT_EQ(window->tooltip->tooltipTxt->text(), c.tooltip);
            EXPECT_EQ(StoredProfile(), stored) << c.tooltip;
            EXPECT_TRUE(window->confirmButton->activeSelf()) << c.tooltip;
            EXPECT_FALSE(window->isClosing());
        }
    }
    // Longer than the three seconds a successful confirm waits, so a close that was scheduled in
    // spite of the refusal would have happened by now.
    RunFor(4.0f);
    EXPECT_TRUE(menus->IsWindowShowing("Profile"));
}

TEST_F(ProfileWindowsTest, InGameDiscardRestoresTheLookAndUnconfirmedChangesAreGoneAfterARestart) {
    SunnyAcreTutorial::SetFirstTimeCustomization(true);
    Build(true);
    OpenInGame();
    InGameProfileUI* window = InGame();
    // Copied before the changes, so the later comparison covers the colour actually resolved for
    // the avatar and not just the style's name.
    const engine::Color skin = Manager()->CurrentPlayerParts().skinColor;
    Manager()->ChangePlayerPart(PlayerPartsType::Hair, "LongHair");
    Manager()->ChangePlayerPart(PlayerPartsType::SkinColor, "DarkSkinColor");
    Manager()->ChangePlayersName("Someone");
    // Has to undo all three kinds of change made above: a style, a colour and a name.
    window->DiscardChanges();
    EXPECT_EQ(Manager()->CurrentPlayerProfile().playerHairStyle, "DefaultHair");
    EXPECT_EQ(Manager()->CurrentPlayerParts().skinColor, skin);
    EXPECT_EQ(Manager()->PlayerName(), "Player");
    EXPECT_TRUE(menus->IsWindowShowing("ProfileInGame")) << "discard keeps the window open";

    // This change is left without a confirm or a discard. The restart saves everything first, so
    // finding the default clothing afterwards shows that leaving the window keeps an unconfirmed
    // change out of the stored profile.
    Manager()->ChangePlayerPart(PlayerPartsType::Clothing, "Overalls");
    menus->GoBack();
    SaveAndRestart();
    Build(true);
    EXPECT_EQ(Manager()->CurrentPlayerProfile().playerClothingStyle, "DefaultCloth");
}

TEST_F(ProfileWindowsTest, InGameConfirmSavesAndClosesWithoutTheFirstCustomizationEvent) {
    int finished = 0;
    PlayerProfileUI::OnFinishFirstCustomization += [&] { ++finished; };
    SunnyAcreTutorial::SetFirstTimeCustomization(true);
    Build(true);
    OpenInGame();
    InGameProfileUI* window = InGame();
    // Only the farm name is set here. An empty player name would be refused, so the window must
    // already hold the current one when it opens.
    window->SetTemporalFarmName("New Acre");
    window->ConfirmProfile();
    // The discard button goes as soon as the confirm is accepted, while the window itself is still
    // waiting to close.
    EXPECT_FALSE(window->discardButton->activeSelf());
    EXPECT_FALSE(window->accesoryImage->enabled()) << "no accessory picture for None";
    // A window opened over it during the wait stays open: the close is the profile's own.
    menus->ShowWindow(SetNameUI::kWindowId, false);
    RunFor(3.2f);
    EXPECT_FALSE(menus->IsWindowShowing("ProfileInGame"));
    EXPECT_TRUE(menus->IsWindowShowing(SetNameUI::kWindowId));
    EXPECT_NE(StoredProfile().find(R"("farmName":"New Acre")"), std::string::npos);
    // The in-game window shares the confirm and its delay with the wizard, but the
    // first-customization event must stay silent.
    EXPECT_EQ(finished, 0);
}

// The wizard's tabs: done before the current step, selected on it, not yet after it; each state
// shows its own backgrounds and icons. The in-game tabs are selected or not.
TEST_F(ProfileWindowsTest, TabsShowTheirStateByStep) {
    using State = ProfileTabButton::ProfileTabState;
    // An object that is not assigned counts as hidden, so a tab lacking one fails only in the
    // state that should show it.
    auto shown = [](const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); };
    Build();
    Settle();
    PlayerProfileUI* wizard = First();
    ASSERT_EQ(wizard->tabButtons.size(), 4u);
    for (int32_t step = 0; step < 4; ++step) {
        wizard->SetTabStates(step);
        for (int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", tab " << i);
            const ProfileTabButton& tab = *wizard->tabButtons[static_cast<size_t>(i)];
            // At step 2, for example, tabs 0 and 1 are done, tab 2 is selected and tab 3 is
            // deselected.
            const State state = i < step ? State::Done : i == step ? State::Selected : State::Deselected;
            const bool selected = state == State::Selected, later = state == State::Deselected,
                       done = state == State::Done;
            EXPECT_EQ(shown(tab.whiteBackground), selected);
            EXPECT_EQ(shown(tab.selectedIcon), selected);
            EXPECT_EQ(shown(tab.labelName), selected);
            EXPECT_EQ(shown(tab.greenBackground), later);
            EXPECT_EQ(shown(tab.deselectedIcon), later);
            EXPECT_EQ(shown(tab.redBackground), done);
            EXPECT_EQ(shown(tab.doneIcon), done);
            // The bar takes the second colour the wizard hands over.
            EXPECT_EQ(tab.barImage->color(), done ? wizard->doneTabColor : wizard->deselectedTabColor);
        }
    }

    // The in-game tabs are checked in a new scene with the customization marked as done. The
    // wizard pointer from above belongs to the old scene and is not used again.
    SunnyAcreTutorial::SetFirstTimeCustomization(true);
    SaveAndRestart();
    Build(true);
    OpenInGame();
    InGameProfileUI* inGame = InGame();
    ASSERT_FALSE(inGame->tabButtons.empty());
    for (int32_t index = 0; index < static_cast<int32_t>(inGame->tabButtons.size()); ++index) {
        inGame->SetTabStates(index);
        for (size_t i = 0; i < inGame->tabButtons.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "tab " << index << " pressed, tab " << i);
            const InGameProfileTabButton& tab = *inGame->tabButtons[i];
            const bool selected = static_cast<int32_t>(i) == index;
            EXPECT_EQ(shown(tab.greenBackground), selected);
            EXPECT_EQ(shown(tab.colorIcon), selected);
            EXPECT_EQ(shown(tab.selectedOutline), selected);
            EXPECT_EQ(shown(tab.brownOutline), selected);
            EXPECT_EQ(shown(tab.redBackground), !selected);
            EXPECT_EQ(shown(tab.redIcon), !selected);
        }
        // The avatar is hidden on the tab with index 2 and shown on all the others, so moving from
        // tab 2 to tab 3 must bring it back.
        EXPECT_EQ(inGame->avatarObject->activeSelf(), index != 2);
    }
}

TEST_F(ProfileWindowsTest, SevenStylesOnThreeButtonsMakeThreePagesThatWrap) {
    // Added before Build so that the picker finds them when it fills its pages. With the four
    // colours already owned they make seven, which three buttons show as pages of 3, 3 and 1.
    for (const char* color : {"GreyHairColor", "BlueHairColor", "PinkHairColor"})
        PlayerStylesInventoryDatabase::AddItem({PlayerPartsType::HairColor, color});
    Build();
    PlayerStylesDisplay* picker = First()->hairColorsDisplay.get();
    EXPECT_EQ(picker->pageCount->text(), "1  /  3");
    EXPECT_TRUE(picker->pageButtonsContainer->activeSelf());
    picker->NextPage();
    picker->NextPage();
    EXPECT_EQ(picker->pageCount->text(), "3  /  3");
    // The last page holds a single style, so only its first button stays active. Pink was added
    // last and therefore lands there.
    EXPECT_TRUE(picker->buttons[0]->gameObject()->activeSelf());
    EXPECT_FALSE(picker->buttons[1]->gameObject()->activeSelf());
    EXPECT_EQ(picker->buttons[0]->playerStyle->partStyleName, "PinkHairColor");
    // Next on page 3 wraps to page 1, and Previous on page 1 wraps back to page 3.
    picker->NextPage();
    EXPECT_EQ(picker->pageCount->text(), "1  /  3");
    picker->PreviousPage();
    EXPECT_EQ(picker->pageCount->text(), "3  /  3");

    // Two clothes on three buttons: one page, no page buttons.
    EXPECT_FALSE(First()->clothingDisplay->pageButtonsContainer->activeSelf());
    // Pressing a style applies it and moves the frame within its picker.
    PlayerStylesDisplay* hairs = First()->hairsDisplay.get();
    EXPECT_TRUE(hairs->buttons[0]->frameImage->activeSelf()) << "the current hairdo is framed";
    hairs->buttons[2]->ChangePlayerStyle();
    EXPECT_EQ(Manager()->CurrentPlayerProfile().playerHairStyle, "LongHair");
    EXPECT_FALSE(hairs->buttons[0]->frameImage->activeSelf());
    EXPECT_TRUE(hairs->buttons[2]->frameImage->activeSelf());
}

TEST_F(ProfileWindowsTest, TheNameDialogHandsTheNameToTheWindowThatOpenedIt) {
    SunnyAcreTutorial::SetFirstTimeCustomization(true);
    Build(true);
    // One dialog serves both windows and both names. Its tutorial flag and title are set anew by
    // whichever window opens it, which is why the four cases run on the same instance.
    auto* dialog = Window<SetNameUI>("ChooseName");
    struct Case {
        bool tutorial;
        bool playerName;
        const char* title;
    } cases[] = {{true, true, "Set your name"},
                 {true, false, "Set your farm name"},
                 {false, true, "Set your name"},
                 {false, false, "Set your farm name"}};
    for (const Case& c : cases) {
        ProfileWindowBase* target =
            c.tutorial ? static_cast<ProfileWindowBase*>(First()) : static_cast<ProfileWindowBase*>(InGame());
        // Both entries start from a known text, so a name delivered to the wrong entry shows up as
        // a changed "before".
        target->SetPlayerNameEntry("before");
        target->SetFarmNameEntry("before");
        if (c.playerName)
            target->OpenChangePlayerNamePopUp();
        else
            target->OpenChangeFarmNamePopUp();
        Settle();
        ASSERT_TRUE(menus->IsWindowShowing("ChooseName"));
        EXPECT_EQ(dialog->typeMode->text(), c.title);
        EXPECT_EQ(dialog->isTutorial, c.tutorial);
        dialog->nameInput->SetText("Typed");
        dialog->ConfirmName();
        Settle();
        EXPECT_EQ(c.playerName ? target->PlayerNameEntry() : target->FarmNameEntry(), "Typed") << c.title;
        EXPECT_EQ(c.playerName ? target->FarmNameEntry() : target->PlayerNameEntry(), "before") << c.title;
        EXPECT_FALSE(menus->IsWindowShowing("ChooseName"));
    }
}

TEST_F(ProfileWindowsTest, TheProfileButtonWaitsForTheEndOfTheTutorial) {
    SunnyAcreTutorial::SetFirstTimeCustomization(true);
    Build(false);
    auto* controller = FarmLevelUI::instance()->GetComponent<ButtonProfileController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->buttonProfileUI->interactable());
    // This alters the condition's result and raises the leaf's own watched event, but the button
    // does not react to that.
    tutorialEnd->Set(true);
    EXPECT_FALSE(controller->buttonProfileUI->interactable()) << "re-checked on a completed step";
    // Raised by hand in place of a real completed step; the controller reads the condition again
    // only on this event.
    TesseraFramework::Tutorial::TutorialStep_Condition::OnCompleteAnyTutorialStep.Invoke();
    EXPECT_TRUE(controller->buttonProfileUI->interactable());
}

TEST_F(ProfileWindowsTest, TheBackgroundFollowsOnlyTheBackgroundColour) {
    Build();
    auto* background = First()->avatarObject->GetComponentInChildren<BackgroundProfileController>(true);
    ASSERT_NE(background, nullptr);
    Step();
    // Fetches the material again on every call, so the checks see the current colour even if the
    // image was given another material in between.
    auto color = [&] {
        return background->backgroundImage->material()->GetColor(
            PlayerProfileKeys::shaderBackgroundColorName);
    };
    EXPECT_FLOAT_EQ(color().r, 0.45f);
    Manager()->ChangePlayerPart(PlayerPartsType::BackgroundColor, "PinkBackgroundColor");
    EXPECT_FLOAT_EQ(color().r, 0.95f);
    // White serves as a marker. If the skin change below repainted the background, it would put
    // the pink back and the marker would be lost.
    background->backgroundImage->material()->SetColor(PlayerProfileKeys::shaderBackgroundColorName,
                                                      engine::Color::white);
    Manager()->ChangePlayerPart(PlayerPartsType::SkinColor, "DarkSkinColor");
    EXPECT_EQ(color(), engine::Color::white);
}

TEST_F(ProfileWindowsTest, TheClothingCyclerWrapsBothWays) {
    Build();
    auto* cycler = engine::GameObject::Create("Cycler")->AddComponent<ChangePlayerClothe>();
    Step();
    ASSERT_EQ(cycler->playerClothes.size(), 4u);
    // Called by hand because the profile finished loading inside Build, before this component
    // existed. It sets the index to the clothing being worn.
    cycler->OnLoadProfile();
    EXPECT_EQ(cycler->currentClothIndex, 0);
    // Going back from index 0 wraps to index 3, the sweater; going forward from 3 wraps to 0, the
    // default clothing.
    cycler->PreviousCloth();
    EXPECT_EQ(Manager()->CurrentPlayerProfile().playerClothingStyle, "Sweater");
    cycler->MoveNextCloth();
    EXPECT_EQ(Manager()->CurrentPlayerProfile().playerClothingStyle, "DefaultCloth");
}

TEST_F(ProfileWindowsTest, TheWindowAvatarDropsTheLowerHairOfAHairdoWithout) {
    Build();
    auto* avatar = First()->avatarObject->GetComponent<AvatarUI>();
    // Applies the current look directly, so the lower hair of the default hairdo is known to be
    // showing before it is taken away.
    avatar->SetAvatarClothes();
    EXPECT_TRUE(avatar->lowerHairSprite->enabled());
    Manager()->ChangePlayerPart(PlayerPartsType::Hair, "ShortHair");
    // The new hairdo is given 0.2 s to appear on the avatar, whereas the skin colour further down
    // is expected at once.
    RunFor(0.2f);
    EXPECT_FALSE(avatar->lowerHairSprite->enabled());
    // The picture has to be cleared as well as switched off, so that enabling the image later
    // cannot bring back the previous hairdo's lower hair.
    EXPECT_EQ(avatar->lowerHairSprite->sprite(), nullptr);
    EXPECT_NE(avatar->upperHairSprite->sprite(), nullptr);
    Manager()->ChangePlayerPart(PlayerPartsType::SkinColor, "DarkSkinColor");
    EXPECT_FLOAT_EQ(avatar->headSprite->color().r, 0.45f);
}

}  // namespace
}  // namespace profile_test
