/*
 * Follows a sale through the sale box window: the barn's products are listed, a pick moves units
 * into a slot and prices the box, and sending closes the window, starts the next countdown and
 * pays the coins in parts. Build makes the scene with a known stock, and Pick, Listed and SlotIds
 * act on the window and read it as a player would. Picks stay inside the window until the box is
 * sent. The tests also cover an empty box, a quit while coins are still flying and the doubling
 * video.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/time/MyTimer.h"
#include "economy/storage/StorageManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/AdMediation.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "scenes/EconomyBuilders.h"
#include "scenes/HubBuilders.h"
#include "scenes/InterfaceBuilders.h"
#include "scenes/SellingBuilders.h"
#include "selling/rewards/NewRewardUI.h"
#include "selling/salebox/SaleBoxManager.h"
#include "selling/salebox/SaleBoxUI.h"
#include "tests/selling/RewardsScene.h"
#include "tests/selling/SellingFixture.h"

namespace {

using TesseraFramework::MenuController;

// The window over a barn of the given level, holding 10 wheat (sells for 10) and 2 carrots
// (sell for 7); the motorbike's countdown runs, as it does while a box waits.
class SaleBoxUITest : public selling_test::SellingTest {
protected:
    // The storage level is stored before the scene exists, so the storage manager can find it when
    // it wakes. The hub is added only for the video test.
    void Build(int32_t storageLevel = 1, bool withHub = false) {
        DuvorOvudoreva::SaveManager::SetPersistentVariable("Storage", "StorageLevel", storageLevel);
        SetFarmLevel(1);
        BuildClock();
        LevelUnlockableManager::Instance();  // the start-up makes it before the scene
        engine::GameObject* root = engine::GameObject::Create("Scene");
        root->SetActive(false);
        if (withHub) HubBuilders::BuildHub(root->transform());
        engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(root->transform());
        SellingBuilders::AddWindows(*canvas->GetComponent<MenuController>());
        manager = SellingBuilders::BuildSaleBoxManager(root->transform());
        EconomyBuilders::BuildStorageManager(root->transform());
        root->SetActive(true);
        RunFrames(1);
        // Adds stock only where there is none, so products that a farm already holds are not
        // increased.
        if (Products("wheat") == 0) AddProducts("wheat", 10);
        if (Products("carrot") == 0) AddProducts("carrot", 2);
        // Farm level 1 does not unlock the box by itself, so it is done by hand, which also starts
        // the countdown.
        manager->UnlockSaleBox();
        window = dynamic_cast<SaleBoxUI*>(MenuController::Instance()->GetWindowByID("SaleBox"));
        ASSERT_NE(window, nullptr);
    }

    void Open() {
        MenuController::Instance()->ShowWindow("SaleBox", true);
        RunFor(1.0f);
    }
    void Close() {
        MenuController::Instance()->GoBack();
        RunFor(1.0f);
    }
    void Pick(const std::string& id) {
        // Entries can be null and are passed over. The loop ends with the click, so it does not go
        // on over a list that the click may have changed.
        for (const auto& item : window->spawnedAvailableItemsUI)
            if (item && item->Id() == id) return item->OnClick();
        // Records a failure without stopping, so a wrong product ID is named and does not pass
        // unnoticed.
        ADD_FAILURE() << "not listed: " << id;
    }
    std::string Listed(const std::string& id) {
        for (const auto& item : window->spawnedAvailableItemsUI)
            if (item && item->Id() == id) return item->counterText->text();
        // Keeps a product that is not listed apart from one listed with no units, which reads x0.
        return "(none)";
    }
    std::vector<std::string> SlotIds() const {
        std::vector<std::string> ids;
        // Empty slots are kept as a dash, so a comparison checks the positions as well as the
        // products.
        for (const auto& slot : window->itemSlots) ids.push_back(slot->IsUsingSlot() ? slot->Id() : "-");
        return ids;
    }

    SaleBoxManager* manager = nullptr;
    SaleBoxUI* window = nullptr;
};

TEST_F(SaleBoxUITest, TheBoxTakesMoreOfOneProductAsTheBarnGrows) {
    Build();
    // One entry for each barn level. The limit is not simply level + 2: level 7 stays at the 8 of
    // level 6, and level 8 reaches 9, not 10.
    const std::vector<int32_t> limits{3, 4, 5, 6, 7, 8, 8, 9};
    for (int32_t level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        // Set on the running manager, so the window has to work out its limit from the current
        // level on each call.
        StorageManager::instance()->currentLevel = level;
        EXPECT_EQ(window->maxSalesByProduct(), limits[level - 1]);
    }
}

TEST_F(SaleBoxUITest, PickingFillsSlotsAndPricesTheBox) {
    Build();
    Open();
    ASSERT_EQ(window->itemSlots.size(), 4u);
    EXPECT_EQ(Listed("wheat"), "x10");
    Pick("wheat");
    // One pick takes as many units as the box allows for one product, 3 at level 1, so 10 - 3 = 7
    // stay listed. Of the carrots there are only 2, fewer than the limit, and both go.
    EXPECT_EQ(Listed("wheat"), "x7");
    Pick("carrot");
    EXPECT_EQ(Listed("carrot"), "x0");
    // ceil(0.8 × 10) × 3 + ceil(0.8 × 7) × 2
    EXPECT_EQ(window->saleCoins, 36);
    // Wheat gives 8 × 3 = 24. For a carrot 0.8 × 7 = 5.6 is rounded up to 6, and 6 × 2 = 12.
    EXPECT_EQ(window->saleCoinsText->text(), "36");
    EXPECT_EQ(SlotIds(), (std::vector<std::string>{"wheat", "carrot", "-", "-"}));

    window->itemSlots[0]->OnClick();  // the wheat goes back, the carrot moves up
    EXPECT_EQ(Listed("wheat"), "x10");
    EXPECT_EQ(SlotIds(), (std::vector<std::string>{"carrot", "-", "-", "-"}));
    // Only the carrots' share of the 36 is left once the wheat's 24 is taken off.
    EXPECT_EQ(window->saleCoins, 12);
}

TEST_F(SaleBoxUITest, ClosingWithoutSendingChangesNothing) {
    Build();
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    Open();
    Pick("wheat");
    Pick("carrot");
    Close();
    // Picking lowered only the numbers shown in the window. The barn itself must still hold
    // everything after a close without a send.
    EXPECT_EQ(Products("wheat"), 10);
    EXPECT_EQ(Products("carrot"), 2);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins);
    EXPECT_EQ(manager->usedTimes(), 0);
    EXPECT_TRUE(window->spawnedAvailableItemsUI.empty());
}

TEST_F(SaleBoxUITest, ABoxOfNoUnitsIsSentAndCountsAsABoxSent) {
    Build();
    // A product whose units are used up still appears in the list, which is what makes a box of no
    // units possible.
    AddProducts("carrot", -2);  // the record stays, with 0 units
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    Open();
    ASSERT_EQ(Listed("carrot"), "x0");
    Pick("carrot");
    // Counts the products in the box and not their units, so one carrot slot with 0 units is
    // enough to enable the send button.
    EXPECT_EQ(window->onSaleProductsCount(), 1);
    EXPECT_EQ(window->saleCoinsText->text(), "0");
    ASSERT_TRUE(window->sendButton->interactable());
    window->OnClickSaleButton();
    RunFor(1.0f);
    EXPECT_FALSE(MenuController::Instance()->IsWindowShowing("SaleBox"));
    EXPECT_EQ(manager->usedTimes(), 1);
    // An empty box moves the countdown on like any other: 300 + 200 × 1.
    EXPECT_FLOAT_EQ(manager->boxTimer->TimerDuration(), 500.0f);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins);
}

TEST_F(SaleBoxUITest, TheCoinsArePaidAsTheyLandAndAQuitMidPayoutPaysTheRest) {
    Build();
    selling_test::CurrencyParticles();
    CurrencyManager* wallet = CurrencyManager::Instance();
    const int32_t coins = wallet->RealCoins();
    std::vector<int32_t> credits;
    int32_t last = coins;
    wallet->OnRealCoinsUpdate += [&] {
        credits.push_back(wallet->RealCoins() - last);
        last = wallet->RealCoins();
    };
    Open();
    Pick("wheat");
    Pick("carrot");
    ASSERT_TRUE(window->sendButton->interactable());
    window->OnClickSaleButton();
    ASSERT_TRUE(RunUntil([&] { return manager->usedTimes() == 1; }, 2.0f));  // hidden and sent
    EXPECT_FLOAT_EQ(manager->boxTimer->TimerDuration(), 500.0f);
    // Proves that the payout is still under way when the box counts as sent. Otherwise the list of
    // credits below would say nothing about the landing.
    EXPECT_LT(wallet->RealCoins(), coins + 36);  // still flying
    ASSERT_TRUE(RunUntil([&] { return wallet->RealCoins() == coins + 36; }, 5.0f));
    // 36 coins in six parts of 6, with no remainder for the last one to carry.
    EXPECT_EQ(credits, (std::vector<int32_t>{6, 6, 6, 6, 6, 6}));
    EXPECT_EQ(window->saleCoins, 0);

    // A second box, cut short by a quit after its first coin has landed.
    AddProducts("wheat", 3);
    // The first box left 7 wheat, so the 3 added bring it back to 10, and the next pick again
    // takes 3 for 24 coins.
    Open();
    Pick("wheat");
    window->OnClickSaleButton();
    ASSERT_TRUE(RunUntil([&] { return wallet->RealCoins() > coins + 36; }, 5.0f));
    // Confirms that the quit really comes in the middle of the payout, with part of the 24 coins
    // still owed.
    ASSERT_LT(wallet->RealCoins(), coins + 36 + 24);
    QuitAndRestart();
    EXPECT_EQ(Products("wheat"), 7);
    EXPECT_EQ(Products("carrot"), 0);
    // Asks for the wallet anew, as the pointer held above belongs to the run that ended. The
    // restart must have paid the rest of the second box, and paid it once.
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins + 36 + 24);
}

TEST_F(SaleBoxUITest, AWatchedVideoDoublesTheBox) {
    // Short ad times are set before the scene is built, so the video can load within the 2 s that
    // follow.
    engine::services::AdMediation::testMode().loadSeconds = 0.1f;
    engine::services::AdMediation::testMode().videoSeconds = 0.5f;
    Build(1, true);
    RunFor(2.0f);  // the video loaded
    CurrencyManager* wallet = CurrencyManager::Instance();
    const int32_t coins = wallet->RealCoins();
    Open();
    Pick("wheat");
    Pick("carrot");
    ASSERT_TRUE(window->duplicateAdButton->interactable());
    // The doubled price, 2 × 36, is shown before the video is watched.
    EXPECT_EQ(window->duplicateCoinsText->text(), "72");
    window->DuplicateSaleBox();
    RunFor(3.0f);
    EXPECT_EQ(wallet->RealCoins(), coins + 72);
    // The send button is never pressed: the video's reward sends the box itself, and a doubled box
    // still counts as one.
    EXPECT_EQ(manager->usedTimes(), 1);
}

}  // namespace
