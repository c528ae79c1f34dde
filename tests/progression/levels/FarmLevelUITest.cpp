/*
 * Runs the level badge and the level-up window on a real interface canvas, with simulated time.
 * Experience goes to the level manager at once, but the badge keeps its old value until
 * PlayExperienceFeedback is called; it then counts up, jumps to the new level and has the window
 * opened. The second fixture skips that path and hands a level row straight to the window, to look
 * at its cards. Build must run first in every test, and a restart must come before a second Build.
 */
#include "progression/levels/FarmLevelUI.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/startup/GameController.h"
#include "economy/wallet/CurrencyManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/NewLevelUI.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/TrueCondition.h"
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
        // Table and record go in before the scene exists, because the level manager reads them
        // when it starts.
        WriteTable(Rows({10, 20, 40}));
        StoreRecord(record);
        InterfaceBuilders::RegisterTemplates();
        engine::GameObject* scene = engine::GameObject::Create("Scene");
        // The scene stays inactive while its parts are created and linked, and is switched on once
        // it is whole.
        scene->SetActive(false);
        // The tutorial's end, which the profile button asks.
        engine::GameObject* finished = engine::GameObject::Create("TutorialFinished", scene->transform());
        auto* named = finished->AddComponent<FindableCondition>();
        named->Id = "TutorialFinished";
        named->condition = finished->AddComponent<TesseraFramework::Tutorial::TrueCondition>();
        engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(scene->transform());
        menus = canvas->GetComponent<TesseraFramework::MenuController>();
        ProfileBuilders::BuildGameScenePart(canvas);
        scene->SetActive(true);
        badge = FarmLevelUI::instance();
        ASSERT_NE(badge, nullptr);
        // Subscribed before the game controller starts, so levelUps includes the one raised by the
        // start-up.
        badge->OnLevelUp += [this] { ++levelUps; };
        Step();
        window = dynamic_cast<NewLevelUI*>(menus->GetWindowByID("NewLevel"));
        GameController::Instance()->Initialize();
        ASSERT_TRUE(RunUntil([] { return GameController::Instance()->FinishedLoading(); }, 3.0f));
        Step();
        ASSERT_NE(window, nullptr);
        // Subscribed after the start-up, so opened counts the windows shown from here on.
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
    // The fill runs from 0.06 when empty to 0.94 when full. At 8 of 10 points it is 0.06 + 0.88 *
    // 0.8 = 0.764.
    EXPECT_FLOAT_EQ(badge->fillBarImage->fillAmount(), 0.06f + 0.88f * 0.8f);

    FarmLevelManager::Instance()->AddExperiencePoints(2);
    RunFor(2.0f);
    EXPECT_FLOAT_EQ(badge->Showing().exp, 8.0f) << "no feedback, no move";
    EXPECT_EQ(badge->ShowingLevel(), 1);

    badge->PlayExperienceFeedback();
    // After 1.2 s the badge has counted 1.8 of the 2 points and stands near 9.8, just short of the
    // end. The next 0.2 s take it past the 1.33 s that the gain needs.
    RunFor(1.2f);
    EXPECT_EQ(badge->ShowingLevel(), 1) << "2 points at 1.5 per second take 1.33 s";
    EXPECT_GT(badge->Showing().exp, 9.6f);
    RunFor(0.2f);
    EXPECT_EQ(badge->ShowingLevel(), 2);
    EXPECT_EQ(badge->levelText->text(), "2");
    EXPECT_FLOAT_EQ(badge->fillBarImage->fillAmount(), 0.06f) << "the bar starts the new level";
    // One from the start-up and one from this level.
    EXPECT_EQ(levelUps, 2);
    // Leaves the window time to open after the jump. While it shows, the badge must not animate.
    RunFor(1.0f);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(menus->IsWindowShowing("NewLevel"));
    EXPECT_FALSE(badge->canAnimate());
}

TEST_F(FarmLevelUITest, StartUpAndTheMaximumOpenNothing) {
    Build({3, 40, 40, 20});
    EXPECT_EQ(badge->ShowingLevel(), 3);
    // The last level runs from 20 to 40, so 40 points fill the bar: 0.06 + 0.88 = 0.94.
    EXPECT_FLOAT_EQ(badge->fillBarImage->fillAmount(), 0.94f) << "full at the maximum";
    // Feedback is played both before and after the gain that the maximum drops, since neither may
    // move the badge.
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
    // 9 + 15 = 24 passes the ends at 10 and 20 in one gain and lands in level 3.
    FarmLevelManager::Instance()->AddExperiencePoints(15);
    badge->PlayExperienceFeedback();
    RunFor(3.0f);
    EXPECT_EQ(badge->ShowingLevel(), 3);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window->levelText->text(), "3");
    EXPECT_EQ(levelUps, 2);
}

// The level-up window's cards for one level row, shown as the level-up shows them.
class NewLevelCardsTest : public FarmLevelUITest {
protected:
    // Builds a row in memory, with asset paths turned into links. Level 4 has no row in the table
    // of three, which does not matter because the window receives the row directly.
    static FarmLevelObject Row(int32_t coins, std::vector<std::string> seeds,
                               std::vector<std::string> features, std::vector<std::string> rewards) {
        FarmLevelObject row;
        row.level = 4;
        row.unlockablesData.coinsReward = coins;
        for (auto& p : seeds) row.unlockablesData.unlockableHarvestables.emplace_back(p);
        for (auto& p : features) row.unlockablesData.unlockableFeatures.emplace_back(p);
        for (auto& p : rewards) row.unlockablesData.farmobjectRewards.emplace_back(p);
        return row;
    }
    void Open(const FarmLevelObject& row) {
        Build({1, 0, 10, 0});
        // Remembered before the window opens, so that a test can show that the coin card pays
        // nothing.
        coins = CurrencyManager::Instance()->RealCoins();
        // The row has to be set before the window is shown, as the cards are made from it. The
        // wait ends when the first pop begins, which is time zero for the tests that measure
        // scales.
        window->SetData(row);
        menus->ShowWindow(window, true);
        ASSERT_TRUE(RunUntil([&] { return window->itemsContainer->popStarted(); }, 3.0f));
    }
    // The cards in order: "Coins 100" for a currency card, else the item's name.
    std::vector<std::string> Cards() const {
        std::vector<std::string> out;
        for (const auto& card : window->itemsContainer->spawnedNewLevelItemList) {
            std::string text = card->itemNameText->text();
            // A card without farm object data is a currency card. Its amount text brings its own
            // plus sign, so 100 coins read "Coins +100".
            if (card->myFarmObjectData() == nullptr) text += " " + card->currencyAmountText->text();
            out.push_back(text);
        }
        return out;
    }
    float ScaleOf(size_t i) const {
        // The index must be below the number of spawned cards; it is not checked.
        return window->itemsContainer->spawnedNewLevelItemList[i]->transform()->localScale().x;
    }
    int32_t coins = 0;
};

TEST_F(NewLevelCardsTest, TheCoinCardPopsFirstThenThePageInOrderAQuarterSecondEach) {
    Open(Row(100, {"Items/Crops/Carrot", "Items/Trees/Appletree"}, {}, {"Items/Decorations/Gazebo"}));
    const auto cards = Cards();
    // One coin card and three items: the coin card comes on top of the page of three and moves the
    // items up by one index.
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0], "Coins +100");
    EXPECT_EQ(window->itemsContainer->spawnedNewLevelItemList[2]->myFarmObjectData()->ID(), "apple_tree");
    EXPECT_EQ(window->itemsContainer->spawnedNewLevelItemList[3]->myFarmObjectData()->ID(), "gazebo");
    // Cards start 0.25 s apart. At 0.3 s the first is full size, the second has just begun and the
    // fourth, due at 0.75 s, is still at 0. At 1.1 s the fourth is done as well.
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(0), 1.0f);
    EXPECT_LT(ScaleOf(1), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(3), 0.0f);
    RunFor(0.8f);
    EXPECT_FLOAT_EQ(ScaleOf(3), 1.0f);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins) << "the level-up only shows the coins";

    // A tree card shows the tree's mini icon with the crop colours and the bottom frame.
    auto& tree = window->itemsContainer->spawnedNewLevelItemList[2];
    ASSERT_NE(tree->rewardImage->sprite(), nullptr);
    EXPECT_EQ(tree->backgroundImage->color(), tree->cropColors.background);
    EXPECT_TRUE(tree->unlockedBottomFrame->activeSelf());
    auto& furniture = window->itemsContainer->spawnedNewLevelItemList[3];
    EXPECT_EQ(furniture->backgroundImage->color(), furniture->furniColors.background);
    EXPECT_FALSE(furniture->unlockedBottomFrame->activeSelf());
}

TEST_F(NewLevelCardsTest, OnlyFarmObjectsOfTheFirstPageGetCards) {
    // A feature takes a place on the page but gets no card, so a seed with a feature gives 1. Six
    // items give 3, the size of a page, and a row with 0 coins gets no coin card.
    struct Case {
        FarmLevelObject row;
        size_t cards;
    } cases[] = {
        {Row(0, {"Items/Crops/Carrot"}, {"Items/Features/SeedStore"}, {}), 1},
        {Row(0, {"Items/Crops/Carrot", "Items/Crops/Wheat", "Items/Crops/Potato", "Items/Crops/Corn"}, {},
             {"Items/Crops/Carrot", "Items/Crops/Carrot"}),
         3},
        {Row(0, {}, {}, {}), 0},
        // Seeds, then features, then rewards: the feature takes the page's last place and the
        // reward goes to the next page.
        {Row(0, {"Items/Crops/Carrot", "Items/Crops/Wheat"}, {"Items/Features/SeedStore"},
             {"Items/Decorations/Gazebo"}),
         2},
    };
    for (const Case& c : cases) {
        // Open builds a whole new scene, so the previous one has to be gone first.
        SimulateRestart();
        Open(c.row);
        EXPECT_EQ(Cards().size(), c.cards);
    }
}

TEST_F(NewLevelCardsTest, ATapAfterTheIntroClosesTheWindowAndTheCardsGoBackToThePool) {
    Open(Row(0, {"Items/Crops/Carrot"}, {}, {}));
    // The cards are still popping here, so this tap must be ignored.
    window->OnTapWindow();
    RunFor(0.1f);
    EXPECT_TRUE(menus->IsWindowShowing("NewLevel")) << "no tap before the cards are presented";
    ASSERT_TRUE(RunUntil([&] { return window->isTapEnabled; }, 3.0f));
    window->OnTapWindow();
    ASSERT_TRUE(RunUntil([&] { return !menus->IsWindowShowing("NewLevel"); }, 3.0f));
    // The cards are released some time after the window stops showing, hence the extra half
    // second.
    RunFor(0.5f);
    EXPECT_TRUE(window->itemsContainer->spawnedNewLevelItemList.empty());
}

}  // namespace
}  // namespace levels_test
