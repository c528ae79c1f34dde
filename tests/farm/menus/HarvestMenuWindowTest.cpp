#include "farm/menus/HarvestMenuWindow.h"

#include <gtest/gtest.h>

#include "../objects/FarmObjectsFixture.h"
#include "core/time/MyTimer.h"
#include "farm/menus/FurniActionsUI.h"
#include "farm/menus/HarvestActionsUI.h"
#include "farm/menus/HarvestStatUI.h"
#include "farm/objects/DecorationObject.h"
#include "farm/objects/FlowerObject.h"
#include "farm/objects/TreeObject.h"

namespace farm_objects_test {
namespace {

TEST(HarvestMenuTimeText, ShowsHoursInFullThenMinutesThenSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{3 * 3600 + 5 * 60 + 9, "3h 5m 9s"}, Case{26 * 3600, "26h 0m 0s"}, Case{3600, "1h 0m 0s"},
          Case{3599, "59m 59s"}, Case{60, "1m 0s"}, Case{59.9f, "59s"}, Case{0, "0s"}, Case{-2, "0s"}}) {
        EXPECT_EQ(HarvestMenuWindow::FormatRemaining(c.seconds), c.text) << c.seconds;
    }
}

class MenuTest : public FarmObjectsTest {
public:
    template <class W>
    W* Window(const char* id) {
        auto* go = engine::GameObject::Create(id);
        go->AddComponent<engine::ui::RectTransform>();
        auto* window = go->AddComponent<W>();
        window->ID = id;
        return window;
    }
};

TEST_F(MenuTest, AGemSkipWithoutEnoughGemsTakesNothing) {
    auto* menu = Window<HarvestActionsUI>("HarvestAction");
    auto* tree = Spawn<TreeObject>(Record(Data("apple_tree"), {2, 2}), {2, 2});
    menu->SetTreeData(tree, tree->MyTreeTimer(), nullptr);
    CurrencyManager* wallet = CurrencyManager::Instance();
    wallet->UpdateGems(-wallet->RealGems());
    menu->SkipTimeWithGems();
    EXPECT_EQ(tree->GetTreeStates(), HarvestableConstants::TreeStates::TrunkSeedling);
    EXPECT_EQ(menu->treeObject.get(), tree);

    wallet->UpdateGems(1000);
    menu->SkipTimeWithGems();
    EXPECT_EQ(tree->GetTreeStates(), HarvestableConstants::TreeStates::TrunkGrowthWithCrop);
    EXPECT_LT(wallet->RealGems(), 1000);
    EXPECT_EQ(menu->treeObject.get(), nullptr);
    EXPECT_EQ(menu->harvestTimer.get(), nullptr);
}

TEST_F(MenuTest, TheStatsWindowShowsAPlantWithoutAWateringCountdown) {
    auto* stats = Window<HarvestStatUI>("HarvestStats");
    stats->harvestTimeText = engine::GameObject::Create("Time")->AddComponent<engine::ui::Text>();
    stats->wateringTimeText = engine::GameObject::Create("Water")->AddComponent<engine::ui::Text>();
    auto* tree = Spawn<TreeObject>(Record(Data("apple_tree"), {2, 2}), {2, 2});
    stats->SetTreeData(tree, tree->MyTreeTimer(), nullptr);
    RunFor(1.0f);
    EXPECT_EQ(stats->harvestTimeText->text(),
              HarvestMenuWindow::FormatRemaining(tree->MyTreeTimer()->RemainingTime()));
    EXPECT_EQ(stats->wateringTimeText->text(), "");
    ExpectNoErrors();
}

TEST_F(MenuTest, RemovingFurnitureSavesTheInventoryAndTakesTheDecorationBeforeTheStand) {
    auto* menu = Window<FurniActionsUI>("FurniAction");
    auto* bench = Spawn<DecorationObject>(Record(Data("garden_bench"), {1, 1}), {1, 1});
    auto* other = Spawn<DecorationObject>(Record(Data("garden_bench"), {4, 4}), {4, 4});
    menu->SetSelectedFurni(bench);
    menu->SetSelectedStand(other);  // kept as a stand
    int saves = 0;
    InventoryDataController::Instance()->OnUpdateInventoryData += [&] { ++saves; };
    menu->RemoveFurni();
    RunFor(0.5f);
    EXPECT_FALSE(bench->IsPlaced());
    EXPECT_TRUE(other->IsPlaced());
    EXPECT_GE(saves, 1);
    EXPECT_EQ(menu->decorationObject.get(), nullptr);
    EXPECT_EQ(menu->selectedObject(), nullptr);
}

TEST_F(MenuTest, TheHarvestCoinPoolIsASavedValue) {
    EXPECT_EQ(MailboxController::HarvestCoinsPool(), 0);
    MailboxController::HarvestCoinsPool(42);
    EXPECT_EQ(DuvorOvudoreva::SaveManager::GetPersistentVariable<int32_t>("User", "HarvestCoinsPool", 0), 42);
    Restart();
    EXPECT_EQ(MailboxController::HarvestCoinsPool(), 42);
}

}  // namespace
}  // namespace farm_objects_test
