/*
 * Checks the lootbox in two halves: the controller's weighted draw, which adds the decoration to
 * the inventory and saves it, and the window that presents an item. The draw takes its candidates
 * from the unlocked decorations, so the tests replace that list first. The window moves through
 * in, idle and out animations, and these decide whether a close request counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "selling/rewards/LootboxController.h"
#include "selling/rewards/LootboxUI.h"
#include "tests/economy/stores/StoreWindowsFixture.h"

namespace stores_test {
namespace {

class LootboxTest : public StoreWindowsTest {
protected:
    LootboxUI* Box() { return Window<LootboxUI>(LootboxUI::kWindowId); }
    static std::string SavedInventory() {
        return DuvorOvudoreva::SaveManager::GetPersistentVariableBase("SNY_Inventory", "InventoryDataEntity")
            ->Value();
    }
};

TEST_F(LootboxTest, TheOnlyDecorationWithAWeightIsAlwaysDrawnAndSaved) {
    auto gazebo = Deco("Decorations/Gazebo");
    // The haybale is a copy, so setting its weight to 0 leaves the loaded decoration alone. With
    // weights 0 and 5 the whole total belongs to the gazebo, and five draws must raise its count
    // by five.
    auto zero = std::make_shared<DecorationData>(*Deco("Decorations/Haybale"));
    zero->kxtProbability(0.0);
    gazebo->kxtProbability(5.0);
    LevelUnlockableManager::Instance()->UnlockedDecorations({zero, gazebo});
    LootboxController* box = LootboxController::instance();
    ASSERT_NE(box, nullptr);
    const int32_t before = Inventory().GetDecorationAmount(gazebo->ID());
    for (int i = 1; i <= 5; ++i) {
        auto drawn = box->GetRandomFurni();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->ID(), gazebo->ID());
        EXPECT_EQ(Inventory().GetDecorationAmount(gazebo->ID()), before + i);
    }
    EXPECT_NE(SavedInventory().find(gazebo->ID()), std::string::npos);
}

// An empty pool is a normal outcome: the draw returns null and logs it, and the saved inventory
// text stays identical.
TEST_F(LootboxTest, WithNothingToDrawTheDrawGivesNoneAndChangesNothing) {
    LevelUnlockableManager::Instance()->UnlockedDecorations({});
    const std::string before = SavedInventory();
    EXPECT_EQ(LootboxController::instance()->GetRandomFurni(), nullptr);
    ExpectLog("Lootbox: no decoration to draw");
    EXPECT_EQ(SavedInventory(), before);
}

// A close request takes effect in the idle state alone. The test calls CloseNewItemScreen
// directly, so the method itself has to refuse, not just the disabled button.
TEST_F(LootboxTest, CloseWorksOnlyBetweenTheInAndOutAnimations) {
    auto gazebo = Deco("Decorations/Gazebo");
    menus->ShowWindow(LootboxUI::kWindowId, false);
    Box()->SetData(gazebo->gameFrontSprite, gazebo->farmObjectName);
    engine::ui::Button* close = Box()->closeButton.get();
    auto state = [&](const char* name) {
        return Box()->contentAnimator->GetCurrentAnimatorStateInfo(0).IsName(name);
    };
    RunUntil([&] { return state(LootboxUI::inAnimation); }, 3.0f);
    ASSERT_TRUE(state(LootboxUI::inAnimation));
    EXPECT_TRUE(Box()->contentObject->activeSelf());
    EXPECT_EQ(Box()->itemNameText->text(), gazebo->farmObjectName);
    EXPECT_FALSE(close->interactable());
    Box()->CloseNewItemScreen();
    Step();
    EXPECT_TRUE(state(LootboxUI::inAnimation));

    RunFor(0.6f);
    ASSERT_TRUE(state(LootboxUI::idleAnimation));
    EXPECT_TRUE(close->interactable());
    EXPECT_NE(Box()->itemImage->sprite(), nullptr);
    Box()->CloseNewItemScreen();
    Step();
    EXPECT_TRUE(state(LootboxUI::outAnimation));
    EXPECT_FALSE(close->interactable());
    // Lets the out animation get some way in, so a restart would show as a smaller normalizedTime
    // after the second request.
    RunFor(0.1f);
    const float into = Box()->contentAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Box()->CloseNewItemScreen();  // during the out animation: it does not start again
    Step();
    EXPECT_TRUE(state(LootboxUI::outAnimation));
    EXPECT_GT(Box()->contentAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime, into);

    RunFor(1.5f);
    EXPECT_FALSE(Showing(LootboxUI::kWindowId));
    EXPECT_FALSE(Box()->contentObject->activeSelf());
    EXPECT_EQ(Box()->itemImage->sprite(), nullptr);
}

}  // namespace
}  // namespace stores_test
