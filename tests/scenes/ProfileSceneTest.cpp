/*
 * Starts the game from its splash scene on an empty save and checks the profile window a new
 * player meets. The fixture waits until the game and the profile manager have both loaded, and the
 * tests then go through the window manager and the off-screen view. They cover the level badge,
 * the dialog shared with the farm areas, the layout of each profile step, and the avatar's colours
 * and outfits. The step and outfit tests move on by tapping drawn words, so they depend on the
 * order of the window's steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/startup/GameController.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/PlayerView.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "presentation/windows/MenuController.h"
#include "progression/dialogs/DialogUI.h"
#include "progression/levels/FarmLevelUI.h"
#include "progression/profile/AvatarUI.h"
#include "progression/profile/PlayerProfileManager.h"
#include "progression/profile/ProfileWindows.h"
#include "scenes/GameScenes.h"

namespace {

using engine::GameObject;

// The game as the program runs it, on a fresh install.
class ProfileSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameScenes::Register({.answerConsentFromSettings = true});
        // The scenes are registered first, because this index refers to one of them. The profile
        // manager may not exist while the start is under way, so the condition tests its instance
        // for null before asking whether it has loaded.
        engine::SceneManager::LoadScene(GameScenes::StudioSplashIndex);
        ASSERT_TRUE(RunUntil(
            [] {
                return GameController::IsInitialized() && GameController::Instance()->FinishedLoading() &&
                       PlayerProfileManager::Instance() != nullptr &&
                       PlayerProfileManager::Instance()->FinishedLoading();
            },
            60.0f));
        RunFor(1.0f);
    }
};

TEST_F(ProfileSceneTest, AFirstStartShowsTheBadgeAndOpensTheProfile) {
    auto* menus = TesseraFramework::MenuController::Instance();
    ASSERT_NE(FarmLevelUI::instance(), nullptr);
    EXPECT_EQ(FarmLevelUI::instance()->levelText->text(), "1");
    EXPECT_EQ(FarmLevelUI::instance()->playerName->text(), "Player");
    EXPECT_TRUE(menus->IsWindowShowing("Profile"));
}

TEST_F(ProfileSceneTest, TheFarmAreasSeeTheDialogTheDialogWindowHolds) {
    auto* menus = TesseraFramework::MenuController::Instance();
    // The hook is checked for being set before it is called further down, since calling an empty
    // one would end the test without a useful message.
    ASSERT_TRUE(TilemapUnlockableBlock::ShownDialogId);
    auto* window = dynamic_cast<DialogUI*>(menus->GetWindowByID("Dialog"));
    ASSERT_NE(window, nullptr);
    auto data = std::make_shared<DialogData>();
    data->dialogId = TilemapUnlockableBlock::CLEAN_AREA_DIALOG_ID;
    // The bracketed word is a placeholder: the label is expected to show the farm's name, "Sunny
    // Acre", in its place.
    data->dialogInterventions.push_back({"Let's clean up [FarmName]!", ""});
    window->SetDialog(data);
    menus->ShowWindow("Dialog", false);
    // The text is written out over time, so comparing it before IsWriting turns false could catch
    // half a sentence. The dialog itself is tested first, as it may not be there yet.
    ASSERT_TRUE(RunUntil(
        [&] { return window->Dialog() && window->Dialog()->IsStarted() && !window->Dialog()->IsWriting(); },
        5.0f));
    EXPECT_TRUE(menus->IsWindowShowing("Dialog"));
    EXPECT_EQ(TilemapUnlockableBlock::ShownDialogId(), "CleanArea2");
    EXPECT_EQ(window->dialogText->text(), "Let's clean up Sunny Acre!");
}

// The screen rectangle of an interface piece (overlay canvases lay out in screen pixels).
engine::Rect BoxOf(const GameObject* go) {
    // Corners 0 and 2 are opposite ones, lowest and highest on both axes, which is enough for an
    // upright box. The object must have a RectTransform.
    engine::Vector3 c[4];
    dynamic_cast<const engine::ui::RectTransform*>(go->transform())->GetWorldCorners(c);
    return engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so boxes that merely touch do not overlap: with one ending at x
    // = 10 and the next starting at 10, the test 10 < 10 fails.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// What a player sees of the profile on each of its steps: every text inside its box, every
// control drawn, on top and clear of the others, and the name fields drawn.
TEST_F(ProfileSceneTest, EachStepShowsItsTextsWholeAndItsControlsApartAndInReach) {
    engine::testing::PlayerView view;
    auto* menus = TesseraFramework::MenuController::Instance();
    GameObject* window = menus->GetWindowByID("Profile")->gameObject();
    // The closing slash limits the match to what lies under the window; without it a neighbour
    // whose name merely starts with "Profile" would match too.
    const std::string inWindow = engine::testing::PlayerView::PathOf(window) + "/";
    // The names label the trace and choose the extra checks; the window itself moves on through
    // the Next tap at the end of each pass, so the list must follow its real order.
    for (const char* step : {"hair", "look", "names", "done"}) {
        SCOPED_TRACE(step);
        RunFor(1.0f);
        int texts = 0;
        for (const engine::testing::Drawn& label : view.Labels()) {
            const GameObject* go = label.gameObject();
            // Searching backwards from position 0 can match just at the start, so this skips
            // labels whose path does not begin with the window's.
            if (go == nullptr || engine::testing::PlayerView::PathOf(go).rfind(inWindow, 0) != 0) continue;
            ++texts;
            const engine::Rect box = BoxOf(go);
            // Allows one pixel of rounding on each side: for a box starting at x = 100, a label at
            // 99 passes and one at 98.5 fails.
            EXPECT_TRUE(label.rect.xMin() >= box.xMin() - 1 && label.rect.xMax() <= box.xMax() + 1 &&
                        label.rect.yMin() >= box.yMin() - 1 && label.rect.yMax() <= box.yMax() + 1)
                << "\"" << label.text << "\" runs out of " << label.Describe();
        }
        // A step on which no label was found would otherwise pass the loop above without a single
        // check.
        EXPECT_GT(texts, 0);
        std::vector<std::pair<GameObject*, engine::Rect>> controls;
        for (engine::ui::Selectable* control : window->GetComponentsInChildren<engine::ui::Selectable>()) {
            GameObject* go = control->gameObject();
            const engine::testing::Sight sight = view.Look(go);
            EXPECT_TRUE(sight.visible) << engine::testing::PlayerView::PathOf(go) << " " << sight.why;
            // Each control is compared with those already listed, then added, so a pair is checked
            // once and a control is not compared with itself.
            for (const auto& [other, rect] : controls)
                EXPECT_FALSE(Overlap(sight.rect, rect))
                    << engine::testing::PlayerView::PathOf(go) << " overlaps "
                    << engine::testing::PlayerView::PathOf(other);
            controls.emplace_back(go, sight.rect);
        }
        if (std::string(step) == "names") {
            for (const char* path : {"NamesTab/PlayerName", "NamesTab/FarmNameField"})
                EXPECT_TRUE(view.IsVisible(window->transform()->Find(path)->gameObject())) << path;
            auto* field =
                window->transform()->Find("NamesTab/PlayerName")->GetComponent<engine::ui::InputField>();
            ASSERT_TRUE(view.TapDrawn(field->gameObject()));
            // The focus is looked at one frame after the tap.
            Step();
            EXPECT_TRUE(field->isFocused()) << "the tap on the field starts the typing";
        }
        // Four steps need three taps; the last step offers Confirm and Back, which are checked
        // after the loop.
        if (std::string(step) != "done") {
            ASSERT_TRUE(view.TapText("Next"));
        }
    }
    EXPECT_TRUE(!view.FindText("Confirm").empty() && !view.FindText("Back").empty());
}

// The first customization opens on the avatar as the profile has it (skin, cheeks and hair from
// the saved styles, not the pictures' own white), and the outfit buttons beside it dress it in
// the catalogue's outfits one way and back.
TEST_F(ProfileSceneTest, TheAvatarWearsTheSavedLookAndTheOutfitButtonsChangeIt) {
    engine::testing::PlayerView view;
    auto* menus = TesseraFramework::MenuController::Instance();
    auto* window = dynamic_cast<ProfileWindowBase*>(menus->GetWindowByID("Profile"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(menus->IsWindowShowing("Profile"));
    ASSERT_TRUE(window->avatarObject);
    auto* avatar = window->avatarObject->GetComponent<AvatarUI>();
    ASSERT_NE(avatar, nullptr);
    PlayerProfileManager* profile = PlayerProfileManager::Instance();
    const CurrentPlayerParts& parts = profile->CurrentPlayerParts();
    // The saved colour must differ from white, or sprites left untinted would pass the comparisons
    // below.
    ASSERT_NE(parts.skinColor, engine::Color::white);
    // Goes through the addresses of the avatar's fields, so the three skin parts share one check
    // and a failure names the part.
    for (auto* skin : {&avatar->headSprite, &avatar->bodySprite, &avatar->earSprite})
        EXPECT_EQ((*skin)->color(), parts.skinColor) << (*skin)->gameObject()->name();
    ASSERT_FALSE(avatar->cheeksSprite.empty());
    for (const auto& cheek : avatar->cheeksSprite) EXPECT_EQ(cheek->color(), parts.cheeksColor);
    ASSERT_TRUE(parts.upperHairSprite);
    EXPECT_EQ(avatar->upperHairSprite->sprite(), parts.upperHairSprite);

    ASSERT_TRUE(view.TapText("Next"));
    RunFor(1.0f);
    EXPECT_EQ(profile->CurrentPlayerProfile().playerClothingStyle, "DefaultCloth");
    ASSERT_TRUE(view.TapText("Outfit >"));
    EXPECT_EQ(profile->CurrentPlayerProfile().playerClothingStyle, "Overalls");
    // The first tap back returns from Overalls to DefaultCloth, and the second steps before the
    // first entry and wraps round to Sweater.
    ASSERT_TRUE(view.TapText("< Outfit"));
    ASSERT_TRUE(view.TapText("< Outfit"));
    EXPECT_EQ(profile->CurrentPlayerProfile().playerClothingStyle, "Sweater");  // round to the last
}

}  // namespace
