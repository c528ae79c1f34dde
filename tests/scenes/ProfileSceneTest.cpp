#include <gtest/gtest.h>

#include <memory>

#include "core/startup/GameController.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "presentation/windows/MenuController.h"
#include "progression/dialogs/DialogUI.h"
#include "progression/levels/FarmLevelUI.h"
#include "progression/profile/PlayerProfileManager.h"
#include "scenes/GameScenes.h"

namespace {

// The game as the program runs it, on a fresh install.
class ProfileSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameScenes::Register({.answerConsentFromSettings = true});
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
    ASSERT_TRUE(TilemapUnlockableBlock::ShownDialogId);
    auto* window = dynamic_cast<DialogUI*>(menus->GetWindowByID("Dialog"));
    ASSERT_NE(window, nullptr);
    auto data = std::make_shared<DialogData>();
    data->dialogId = TilemapUnlockableBlock::CLEAN_AREA_DIALOG_ID;
    data->dialogInterventions.push_back({"Let's clean up [FarmName]!", ""});
    window->SetDialog(data);
    menus->ShowWindow("Dialog", false);
    ASSERT_TRUE(RunUntil(
        [&] { return window->Dialog() && window->Dialog()->IsStarted() && !window->Dialog()->IsWriting(); },
        5.0f));
    EXPECT_TRUE(menus->IsWindowShowing("Dialog"));
    EXPECT_EQ(TilemapUnlockableBlock::ShownDialogId(), "CleanArea2");
    EXPECT_EQ(window->dialogText->text(), "Let's clean up Sunny Acre!");
}

}  // namespace
