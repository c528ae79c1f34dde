#include "progression/levels/FarmLevelUI.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/startup/GameController.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/NewLevelUI.h"
#include "scenes/InterfaceBuilders.h"
#include "scenes/ProfileBuilders.h"
#include "tests/progression/levels/LevelsFixture.h"

namespace levels_test {
namespace {

// The badge on the interface canvas with the level-up window, over a table of levels ending at
// 10, 20 and 40 points.
class FarmLevelUITest : public LevelsTest {
protected:
    void Build(const FarmLevel& record) {
        WriteTable(Rows({10, 20, 40}));
        StoreRecord(record);
        InterfaceBuilders::RegisterTemplates();
        engine::GameObject* scene = engine::GameObject::Create("Scene");
        scene->SetActive(false);
        engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(scene->transform());
        menus = canvas->GetComponent<TesseraFramework::MenuController>();
        ProfileBuilders::BuildGameScenePart(canvas);
        scene->SetActive(true);
        badge = FarmLevelUI::instance();
        ASSERT_NE(badge, nullptr);
        badge->OnLevelUp += [this] { ++levelUps; };
        Step();
        window = dynamic_cast<NewLevelUI*>(menus->GetWindowByID("NewLevel"));
        GameController::Instance()->Initialize();
        ASSERT_TRUE(RunUntil([] { return GameController::Instance()->FinishedLoading(); }, 3.0f));
        Step();
        ASSERT_NE(window, nullptr);
        window->OnStartShowingEvent += [this] { ++opened; };
    }

    FarmLevelUI* badge = nullptr;
    NewLevelUI* window = nullptr;
    TesseraFramework::MenuController* menus = nullptr;
    int levelUps = 0;
    int opened = 0;
};

TEST_F(FarmLevelUITest, AGainCountsUpAfterTheFeedbackThenJumpsToTheNewLevelOnce) {
    Build({1, 8, 10, 0});
    EXPECT_EQ(levelUps, 1) << "the start-up raises it once";
    EXPECT_EQ(badge->ShowingLevel(), 1);
    EXPECT_FLOAT_EQ(badge->fillBarImage->fillAmount(), 0.06f + 0.88f * 0.8f);

    FarmLevelManager::Instance()->AddExperiencePoints(2);
    RunFor(2.0f);
    EXPECT_FLOAT_EQ(badge->Showing().exp, 8.0f) << "no feedback, no move";
    EXPECT_EQ(badge->ShowingLevel(), 1);

    badge->PlayExperienceFeedback();
    RunFor(1.2f);
    EXPECT_EQ(badge->ShowingLevel(), 1) << "2 points at 1.5 per second take 1.33 s";
    EXPECT_GT(badge->Showing().exp, 9.6f);
    RunFor(0.2f);
    EXPECT_EQ(badge->ShowingLevel(), 2);
    EXPECT_EQ(badge->levelText->text(), "2");
    EXPECT_FLOAT_EQ(badge->fillBarImage->fillAmount(), 0.06f) << "the bar starts the new level";
    EXPECT_EQ(levelUps, 2);
    RunFor(1.0f);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(menus->IsWindowShowing("NewLevel"));
    EXPECT_FALSE(badge->canAnimate());
}

TEST_F(FarmLevelUITest, StartUpAndTheMaximumOpenNothing) {
    Build({3, 40, 40, 20});
    EXPECT_EQ(badge->ShowingLevel(), 3);
    EXPECT_FLOAT_EQ(badge->fillBarImage->fillAmount(), 0.94f) << "full at the maximum";
    badge->PlayExperienceFeedback();
    FarmLevelManager::Instance()->AddExperiencePoints(5);
    badge->PlayExperienceFeedback();
    RunFor(2.0f);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(badge->ShowingLevel(), 3);
}

TEST_F(FarmLevelUITest, SeveralLevelsAtOnceOpenTheWindowOnceForTheLastLevel) {
    Build({1, 9, 10, 0});
    FarmLevelManager::Instance()->AddExperiencePoints(15);
    badge->PlayExperienceFeedback();
    RunFor(3.0f);
    EXPECT_EQ(badge->ShowingLevel(), 3);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window->levelText->text(), "3");
    EXPECT_EQ(levelUps, 2);
}

}  // namespace
}  // namespace levels_test
