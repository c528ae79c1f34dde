/*
 * Buys a gem pack through the store window of the running game and follows the purchase from
 * button to wallet to displayed counter. The fixture launches the game first, since the windows,
 * wallet and store buttons belong to its scenes. The test then pauses the application and checks
 * the notification left scheduled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/stores/MainStoreUI.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/LocalNotifications.h"
#include "engine/testing/EngineTest.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/windows/MenuController.h"
#include "services/purchases/GemStoreViews.h"
#include "tests/fixtures/GameLaunch.h"

namespace {

class GamePurchasesSceneTest : public engine::testing::EngineTest {
protected:
    // A fatal failure here makes the framework skip the test body, so the test can assume a
    // running game.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(game_test::LaunchGame());
    }
};

TEST_F(GamePurchasesSceneTest, APackBoughtOnTheMainStoresGemPageShowsItsPriceAndArrives) {
    ASSERT_NE(Nimbo::RateMe(), nullptr);
    ASSERT_NE(Nimbo::Notifications(), nullptr);
    ASSERT_NE(Nimbo::Share(), nullptr);
    EXPECT_NE(TesseraFramework::MenuController::Instance()->GetWindowByID(GemStoreUI::kWindowId), nullptr);

    TesseraFramework::MenuController::Instance()->ShowWindow(MainStoreUI::kWindowId, true);
    RunFor(1.0f);
    auto* store = engine::FindObjectOfType<MainStoreUI>(true);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->storeButtons.size(), 3u);
    // The last of the three filters is the gem page; its buttons are searched for only after two
    // frames have passed.
    store->storeButtons.back()->SelectFilter();
    RunFrames(2);
    std::vector<IAPButton*> buttons = engine::FindObjectsOfType<IAPButton>();
    ASSERT_EQ(buttons.size(), 5u);
    for (auto* button : buttons) EXPECT_EQ(button->priceText->text(), "$0.99");

    IAPButton* first = nullptr;
    for (auto* button : buttons)
        if (button->productId == "gems_pack_20") first = button;
    // Guards the dereferences below in case no button carries this product id.
    ASSERT_NE(first, nullptr);
    const int32_t before = CurrencyManager::Instance()->RealGems();
    // The loading screen is up as soon as the call returns and gone three frames later, when the
    // gems have been credited.
    first->BuyProduct();
    EXPECT_TRUE(first->gemStore->loadingScreen->activeSelf());
    RunFrames(3);
    EXPECT_FALSE(first->gemStore->loadingScreen->activeSelf());
    EXPECT_EQ(CurrencyManager::Instance()->RealGems(), before + 20);
    RunFor(3.0f);
    // The displayed amount is checked separately, after three more seconds, because it may trail
    // the real one: from 50 gems, both must end at 70.
    EXPECT_EQ(CurrencyManager::Instance()->ShowingGems, before + 20);

    // Leaving the game leaves the mailbox reminder behind.
    engine::Application::SimulatePause(true);
    const auto scheduled = engine::services::LocalNotifications::scheduled();
    // Fatal because front() needs an entry; it also rules out a second notification.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled.front().id, "Mailbox");
}

}  // namespace
