/*
 * Drives the main store: its seed and furniture pages, the free seed, and the dialog in which an
 * item is bought. The fixture writes a chosen stock into the saved store data and reinitializes
 * the controller, and the tests read back the buttons that result. Purchases go through the
 * dialog, which takes its item before it is shown, charges the coins and hands over to the reward
 * window. Whether the tutorial is finished changes what closes after a purchase and how the reward
 * window looks, so tests that need the later behaviour finish it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/stores/MainStoreBuyButtons.h"
#include "economy/stores/MainStoreBuyItemUI.h"
#include "economy/stores/MainStoreContainers.h"
#include "economy/stores/MainStoreUI.h"
#include "selling/rewards/NewRewardUI.h"
#include "tests/economy/stores/StoresFixture.h"

namespace stores_test {
namespace {

using TesseraFramework::Tilemap2D::Tile2DContent;
using ::testing::ElementsAre;

class MainStoreTest : public StoresTest {
protected:
    MainStoreUI* Store() { return Window<MainStoreUI>("MainStore"); }
    MainStoreBuyItemUI* Dialog() { return Window<MainStoreBuyItemUI>("MainStoreBuyItem"); }
    NewRewardUI* Reward() { return Window<NewRewardUI>("NewReward"); }
    // The argument makes the search include inactive objects; the tab test looks up both pages
    // while one of them is switched off.
    MainStoreCropsContainer* SeedPage() { return engine::FindObjectOfType<MainStoreCropsContainer>(true); }
    MainStoreFurniContainer* FurniPage() { return engine::FindObjectOfType<MainStoreFurniContainer>(true); }

    void OpenStore() {
        menus->ShowWindow("MainStore", true);
        RunFor(0.5f);
    }
    void OpenDialog(const std::shared_ptr<FarmObjectData>& item) {
        // The item is set before the window is shown, so the dialog never opens with the previous
        // item's data.
        Dialog()->SetData(item, item->tileContent, false);
        menus->ShowWindow("MainStoreBuyItem", false);
        RunFor(0.5f);
    }
    void FinishTutorial() { SetStep("TutorialFinished", true); }

    // The kinds of the offer buttons in layout order.
    std::vector<std::string> OfferKinds() {
        // Walks the layout's children because the page keeps its buttons in separate lists per
        // kind, and those lists can't tell how the kinds are mixed on screen.
        std::vector<std::string> kinds;
        engine::Transform* layout = SeedPage()->buttonsLayout.get();
        for (int i = 0; i < layout->childCount(); ++i) {
            engine::GameObject* go = layout->GetChild(i)->gameObject();
            // Inactive children are skipped, as they take no place in the visible row.
            if (!go->activeSelf()) continue;
            if (go->GetComponent<MainStoreTreeBuyButton>())
                kinds.push_back("tree:" + go->GetComponent<MainStoreTreeBuyButton>()->TreeID());
            if (go->GetComponent<MainStoreFlowerBuyButton>())
                kinds.push_back("flower:" + go->GetComponent<MainStoreFlowerBuyButton>()->FlowerID());
            if (go->GetComponent<MainStoreCropBuyButton>())
                kinds.push_back("crop:" + go->GetComponent<MainStoreCropBuyButton>()->CropID());
        }
        return kinds;
    }

    void ShowStock(std::vector<std::string> ids) {
        // Changes a copy of the current data, so the free item and the other fields stay as they
        // were. Initialize then makes the controller take up the saved ids.
        SeedStoreSaveData store = seeds->CurrentStore();
        store.storeItemIds = std::move(ids);
        seeds->savedStoreData(store);
        seeds->Initialize();
    }
};

// Five ids give three buttons: the bench is a decoration and the last id is unknown, so both are
// logged and leave no gap.
TEST_F(MainStoreTest, OffersShowInStockOrderAsTheirKindAndIdsOfAnotherKindAreSkipped) {
    ShowStock({"apple_tree", "carrot", "daisy", "garden_bench", "nothing_known"});
    EXPECT_THAT(OfferKinds(), ElementsAre("tree:apple_tree", "crop:carrot", "flower:daisy"));
    ExpectLog("Store item garden_bench is not a seed");
    ExpectLog("Store item nothing_known is not a seed");
}

// Until the first seed is bought, the carrot is the one offer that reacts, whatever else is in
// stock.
TEST_F(MainStoreTest, BeforeTheFirstSeedOnlyItsButtonReactsAndTheActionsAreHidden) {
    ShowStock({"carrot", "wheat", "daisy"});
    OpenStore();
    EXPECT_FALSE(SeedPage()->actionsLayout->activeSelf());
    for (auto& b : SeedPage()->cropsButtons)
        EXPECT_EQ(b->canvasGroup->interactable(), b->CropID() == "carrot") << b->CropID();
    EXPECT_FALSE(SeedPage()->flowerButtons[0]->canvasGroup->interactable());

    SunnyAcreTutorial::SetHasBoughtFirstSeed(true);
    seeds->Initialize();
    // Switching the page off and on gives it the state of a page that has been reopened after the
    // flag changed.
    SeedPage()->gameObject()->SetActive(false);
    SeedPage()->gameObject()->SetActive(true);
    EXPECT_TRUE(SeedPage()->actionsLayout->activeSelf());
    for (auto& b : SeedPage()->cropsButtons) EXPECT_TRUE(b->canvasGroup->interactable());
}

TEST_F(MainStoreTest, TheStoreReopensOnItsFirstTabWithItsTheme) {
    OpenStore();
    // Leaves the store on the second tab, so the reopened store has something to reset.
    Store()->storeButtons[1]->SelectFilter();
    EXPECT_TRUE(FurniPage()->gameObject()->activeSelf());
    EXPECT_FALSE(SeedPage()->gameObject()->activeSelf());
    menus->GoBack(0);
    RunFor(0.5f);
    OpenStore();
    EXPECT_TRUE(SeedPage()->gameObject()->activeSelf());
    EXPECT_FALSE(FurniPage()->gameObject()->activeSelf());
    const auto& theme = Store()->storeButtons[0]->backgroundConfig;
    EXPECT_EQ(Store()->backgroundImage->material()->GetColor("property_base_color"), theme->BaseColor01);
    EXPECT_FLOAT_EQ(Store()->storeButtons[0]->transform()->localScale().x,
                    Store()->storeButtons[0]->selectedScaleSize);
}

// 3725 seconds read as 01:02:05, a day on top of 01:01:01 disappears, and zero is still padded to
// two digits in each part.
TEST(StoreCountdownText, WholeDaysAreDropped) {
    EXPECT_EQ(FormatStoreCountdown(3600 + 120 + 5), "01:02:05");
    EXPECT_EQ(FormatStoreCountdown(86400 + 3600 + 60 + 1), "01:01:01");
    EXPECT_EQ(FormatStoreCountdown(0), "00:00:00");
}

TEST_F(MainStoreTest, ClaimingTheFreeSeedShowsItInTheRewardWindowOnce) {
    SunnyAcreTutorial::SetHasBoughtFirstSeed(true);
    RunFor(0.2f);
    // Noted before the claim, so the reward can be compared with what was on offer.
    const std::string free = seeds->CurrentStore().freeItemId;
    SeedPage()->ClaimFreeCrop();
    FinishVideo();
    EXPECT_TRUE(seeds->CurrentStore().claimedFreeItem);
    EXPECT_TRUE(menus->IsWindowShowing("NewReward"));
    // Ends the test if there is no reward, because the next line reads through the optional.
    ASSERT_TRUE(Reward()->myRewards().has_value());
    EXPECT_EQ(Reward()->myRewards()->farmobjectRewards[0].farmObject->ID(), free);
    EXPECT_FALSE(SeedPage()->freeCropButton->interactable());
    EXPECT_TRUE(SeedPage()->claimedFreeCropButton->activeSelf());
}

// ---- the buy dialog ----

TEST_F(MainStoreTest, ASeedOfPrice12BoughtThreeTimesOver) {
    FinishTutorial();
    SetCoins(100);
    auto wheat = Seed("Crops/Wheat");
    wheat->buyPrice = 12;
    const int32_t held = Inventory().GetSeedCropsAmount("wheat");
    OpenStore();
    OpenDialog(wheat);
    // Two steps up from 1 make three units: 3 × 12 = 36, which leaves 64 of the 100 coins.
    Dialog()->IncreaseBuyAmount();
    Dialog()->IncreaseBuyAmount();
    EXPECT_EQ(Dialog()->priceText->text(), "36");
    Dialog()->BuyItem();
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 64);
    // The coins are checked straight after the purchase, the seeds after the reward has had time
    // to run.
    RunFor(1.5f);
    EXPECT_EQ(Inventory().GetSeedCropsAmount("wheat"), held + 3);
    // Counts purchases, not seeds: three units bought at once add 1, and the event reports the
    // same number.
    EXPECT_EQ(Inventory().BoughtSeedsCount, 1);
    const auto sent = Events("Buy_Crop");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data["bought_items"], 1);
    // After the tutorial only the dialog closes, and the reward is see-through.
    EXPECT_TRUE(menus->IsWindowShowing("MainStore"));
    EXPECT_EQ(Reward()->backgroundImage->color(), Reward()->lowerAlphaColor);
}

TEST_F(MainStoreTest, AFenceComesFivePiecesToAUnitAndCountsNothing) {
    FinishTutorial();
    SetCoins(100);
    auto fence = engine::Resources::Load<FenceData>("Items/Fences/Woodenfence");
    ASSERT_EQ(fence->tileContent, Tile2DContent::FenceHor);
    // Two units of a fence priced at 4 cost 8 coins and bring 2 × 5 = 10 pieces. Fences are
    // neither seeds nor furniture in the statistics, so both counters stay at 0 and no purchase
    // event is sent.
    OpenDialog(fence);
    Dialog()->IncreaseBuyAmount();
    Dialog()->BuyItem();
    RunFor(1.5f);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 92);
    EXPECT_EQ(Inventory().GetDecorationAmount("fence_wood"), 10);
    EXPECT_EQ(Inventory().BoughtFurnisCount, 0);
    EXPECT_EQ(Inventory().BoughtSeedsCount, 0);
    EXPECT_TRUE(Events("Buy_Deco").empty());
    EXPECT_TRUE(Events("Buy_Crop").empty());
}

// The tutorial is deliberately left unfinished here, which makes the store close along with the
// dialog.
TEST_F(MainStoreTest, DuringTheTutorialABuyClosesTheStoreToo) {
    SetCoins(100);
    OpenStore();
    OpenDialog(Deco("Decorations/Gardenbench"));
    Dialog()->BuyItem();
    RunFor(0.6f);
    EXPECT_FALSE(menus->IsWindowShowing("MainStoreBuyItem"));
    EXPECT_FALSE(menus->IsWindowShowing("MainStore"));
    EXPECT_TRUE(menus->IsWindowShowing("NewReward"));
    EXPECT_EQ(Reward()->backgroundImage->color(), Reward()->opaqueColor);  // it covers the farm
    EXPECT_TRUE(SunnyAcreTutorial::HasBoughtFirstFurni());
    EXPECT_EQ(Events("Buy_Deco").size(), 1u);
}

TEST_F(MainStoreTest, TheAmountStaysAtLeastOneAndBuyNeedsTheCoins) {
    SetCoins(10);
    auto fence = engine::Resources::Load<FenceData>("Items/Fences/Woodenfence");
    OpenDialog(fence);
    Dialog()->DecreaseBuyAmount();
    EXPECT_EQ(Dialog()->currentBuyAmount, 1);
    EXPECT_EQ(Dialog()->buyAmountText->text(), "1");
    struct Step {
        int32_t amount;
        bool canBuy;
    };
    // With 10 coins and a price of 4, two units cost 8 and can be bought, while three cost 12 and
    // can't. The amount still rises to 4, so the coins limit the button and not the amount.
    for (const Step step : {Step{2, true}, Step{3, false}, Step{4, false}}) {
        Dialog()->IncreaseBuyAmount();
        EXPECT_EQ(Dialog()->currentBuyAmount, step.amount);
        EXPECT_EQ(Dialog()->buyButton->interactable(), step.canBuy) << step.amount;
    }
}

TEST_F(MainStoreTest, TheDialogGivesItsPicturesBackAtTheNextItemAndOnHide) {
    OpenDialog(Seed("Crops/Carrot"));
    // The same picture object is watched throughout. It has one image for crops and one for
    // furniture, so setting an item of the other kind must also empty the image used before.
    MainStoreItemImage* picture = Dialog()->storeImageController.get();
    EXPECT_NE(picture->cropImage->sprite(), nullptr);
    OpenDialog(Deco("Decorations/Gardenbench"));
    EXPECT_EQ(picture->cropImage->sprite(), nullptr);
    EXPECT_NE(picture->furniImage->sprite(), nullptr);
    menus->GoBack(0);
    RunFor(0.1f);
    EXPECT_EQ(picture->furniImage->sprite(), nullptr);

    // A picture still loading when the dialog moves on is never shown.
    engine::Addressables::HoldLoads(true);
    // The carrot's picture is requested while loads are held, and the bench replaces it before
    // either arrives. Once the loads are released, a late carrot must be dropped and not put over
    // the bench.
    OpenDialog(Seed("Crops/Carrot"));
    Dialog()->SetData(Deco("Decorations/Gardenbench"), Tile2DContent::Empty, false);
    engine::Addressables::HoldLoads(false);
    RunFor(0.1f);
    EXPECT_EQ(picture->cropImage->sprite(), nullptr);
    EXPECT_NE(picture->furniImage->sprite(), nullptr);
}

// The dialog shows a piece of furniture, so a new furniture offer may make it out of date and
// closes it, while a new seed offer leaves it open.
TEST_F(MainStoreTest, AFurnitureStockChangeClosesTheDialogASeedOneDoesNot) {
    OpenDialog(Deco("Decorations/Gardenbench"));
    seeds->RefreshStoreItems();
    EXPECT_TRUE(menus->IsWindowShowing("MainStoreBuyItem"));
    furni->RefreshStoreItems();
    RunFor(0.5f);
    EXPECT_FALSE(menus->IsWindowShowing("MainStoreBuyItem"));
}

}  // namespace
}  // namespace stores_test
