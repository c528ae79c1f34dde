/*
 * Presses two store buttons of the running game and checks that the matching window shows and
 * holds its stock. Each test starts from a freshly launched scene, goes through Press, lets the
 * game run for a second, then reads the window's own lists. Clicks are invoked on the button
 * component, so nothing here proves that a button is drawn or reachable by touch.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/stores/FurniStoreUI.h"
#include "economy/stores/SeedStoreUI.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Button.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "tests/fixtures/GameLaunch.h"

namespace {

using engine::GameObject;

// The game scene as the program builds it: the store buttons of the heads-up display open the
// seed and furniture stores, which fill themselves once the game has loaded.
class StoreWindowsInGameTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(game_test::LaunchGame());
        RunFor(1.5f);
    }
    // A failed ASSERT returns from this helper alone and the calling test carries on, so callers
    // still check that the window shows.
    static void Press(const std::string& name) {
        GameObject* hud = GameObject::Find("HUD");
        ASSERT_NE(hud, nullptr);
        engine::Transform* button = hud->transform()->Find("BottomBar/" + name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<engine::ui::Button>()->onClick.Invoke();
    }
    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
};

TEST_F(StoreWindowsInGameTest, TheSeedStoreButtonOpensTheStoreWithTheLevelsSeeds) {
    Press(std::string(SeedStoreUI::kWindowId) + "Button");
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing(SeedStoreUI::kWindowId));
    SeedStoreUI* window = SeedStoreUI::instance();
    ASSERT_NE(window, nullptr);
    LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
    // With nothing unlocked, the check below that an unlocked seed leads could not hold.
    ASSERT_FALSE(unlocks->UnlockedHarvestables().empty());
    // Locked seeds are listed too: 3 unlocked and 5 locked must give 8 entries.
    EXPECT_EQ(window->seedsData.size(),
              unlocks->UnlockedHarvestables().size() + unlocks->LockedHarvestables().size());
    SeedBagUI* first = window->cropsContainer->seedBags.at(0).get();
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(unlocks->IsHarvestableUnlocked(first->cropID)) << "unlocked seeds come first";
    EXPECT_FALSE(window->standsData.empty());
}

TEST_F(StoreWindowsInGameTest, TheFurnitureStoreButtonOpensTheStoresOffer) {
    Press(std::string(FurniStoreUI::kWindowId) + "Button");
    RunFor(1.0f);
    ASSERT_TRUE(Menus()->IsWindowShowing(FurniStoreUI::kWindowId));
    // The cast gives null for a missing window as well as for one of another type.
    auto* window = dynamic_cast<FurniStoreUI*>(Menus()->GetWindowByID(FurniStoreUI::kWindowId));
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->furniButtons.empty());
    EXPECT_TRUE(window->furniButtons[0]->isFirstFurni) << "a new game leads with the free first decoration";
}

}  // namespace
