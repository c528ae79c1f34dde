/*
 * Follows a sale from the player's side: touching a waiting customer opens the window, and from
 * there the order is sold, closed or re-rolled. The figure, the window and the manager's record
 * each hold part of the order, so the tests change one and check that the others agree. Selling
 * has two steps, confirming in the window and payment after it has hidden, so time must run
 * between an action and its result. Further tests cover the banner, the task panel and the queue
 * walk, and the last two check the places customers stand on, without a shop around them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/records/HarvestableData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/render/Sprite.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/Addressables.h"
#include "engine/storage/Resources.h"
#include "presentation/windows/MenuController.h"
#include "selling/customers/CustomerLocations.h"
#include "selling/customers/CustomerTaskUI.h"
#include "tests/selling/ShopScene.h"

namespace {

using selling_test::ShopTest;
using States = CustomerBehavior::CustomerStates;
using TesseraFramework::MenuController;

// One customer inside the shop, waiting at its place with the scripted carrot order.
class SellWindowTest : public ShopTest {
protected:
    // The two placeholder sprites differ, so a test can tell which checkmark is shown. Eight
    // seconds let the customer walk to its place; a touch opens the window only once the figure is
    // idling, which is asserted before a test goes on.
    void Build(int32_t farmLevel = 1, bool withHub = false) {
        BuildShop(1, farmLevel, withHub);
        window->greenCheckmarkSprite = engine::Sprite::Placeholder("check_green");
        window->redCheckmarkSprite = engine::Sprite::Placeholder("check_red");
        manager->AddCustomerInTutorial();
        RunFor(8.0f);
        figure = Figure(0);
        ASSERT_NE(figure, nullptr);
        ASSERT_EQ(figure->currentState, States::Idling);
    }
    // The extra second lets the window finish opening, or shows that it stays closed.
    void Touch() {
        figure->OnTouch(nullptr);
        RunFor(1.0f);
    }
    bool Showing() { return MenuController::Instance()->IsWindowShowing(SellUI::kWindowId); }

    CustomerBehavior* figure = nullptr;
};

TEST_F(SellWindowTest, TheSellButtonNeedsTheWholeOrderInStock) {
    Build();
    manager->currentCustomers[0]->neededAmount = 3;
    // The amount was changed in the record directly, so the figure has to be told to take it over.
    figure->UpdateUI();
    struct Case {
        int32_t stock;
        bool can;
    };
    for (const Case& c : {Case{2, false}, Case{3, true}, Case{4, true}}) {
        const int32_t held = Products("carrot");
        // Adds only the difference to what is held: with 2 in stock and 3 wanted, it adds 1.
        AddProducts("carrot", c.stock - held);
        Touch();
        ASSERT_TRUE(Showing());
        EXPECT_EQ(window->sellButton->interactable(), c.can) << c.stock;
        EXPECT_EQ(window->currentAmountText->color(), c.can ? window->greenColor : window->redColor)
            << c.stock;
        EXPECT_EQ(window->checkmarkImage->sprite(),
                  c.can ? window->greenCheckmarkSprite : window->redCheckmarkSprite);
        EXPECT_EQ(window->currentAmountText->text(), std::to_string(c.stock));
        EXPECT_EQ(window->neededAmountText->text(), "3");
        // The price follows the size of the order, not the stock: 3 carrots at 7 coins make 21 in
        // each case.
        EXPECT_EQ(window->coinsText->text(), std::to_string(3 * 7));
        MenuController::Instance()->GoBack();
        RunFor(1.0f);
    }
}

TEST_F(SellWindowTest, ASaleIsPaidOnceAndOnlyAfterSellAndTheEndOfTheHide) {
    Build();
    AddProducts("carrot", 2);
    const int32_t coins = Coins();
    Touch();
    // Hiding is also what completes a confirmed sale, so this first round proves that a hide
    // without a confirmation pays nothing and keeps the customer.
    MenuController::Instance()->GoBack();  // closed without selling
    RunFor(8.0f);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(manager->currentCustomers.size(), 1u);

    Touch();
    // The second press comes before the window has hidden and must count for nothing: one carrot
    // of two leaves the stock, and 7 coins arrive, not 14.
    window->GivePlantToClient();
    window->GivePlantToClient();
    EXPECT_EQ(figure->currentState, States::Buying);
    EXPECT_EQ(Coins(), coins);  // nothing before the window has hidden
    // Long enough for the hide, the particles and the customer's way out.
    RunFor(10.0f);
    EXPECT_EQ(Coins(), coins + 7);
    EXPECT_EQ(Products("carrot"), 1);
    EXPECT_TRUE(manager->currentCustomers.empty());
    // The sale is told once, with the sales so far and the level.
    std::vector<engine::services::AnalyticsRecord> sold;
    for (const auto& r : engine::services::AnalyticsLog::Records("engine"))
        if (r.name == "Sold_Products_Customer") sold.push_back(r);
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].data.at("sold_times").get<int>(),
              InventoryDataController::Instance()->MyInventoryData().TimesSoldProducts);
    EXPECT_EQ(sold[0].data.at("level").get<int>(), 1);

    // The finished sale is over: the next customer's window closed unconfirmed sells nothing.
    EXPECT_FALSE(window->isSellingToClient);
    manager->AddCustomerInTutorial();
    RunFor(8.0f);
    figure = Figure(0);
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->currentState, States::Idling);
    Touch();
    ASSERT_TRUE(Showing());
    MenuController::Instance()->GoBack();
    RunFor(8.0f);
    EXPECT_EQ(Coins(), coins + 7);
    EXPECT_EQ(Products("carrot"), 1);
    EXPECT_EQ(manager->currentCustomers.size(), 1u);
}

TEST_F(SellWindowTest, TicketsArePaidOnlyOnceTheFurnitureFeatureIsUnlocked) {
    // Level 1 lies below the furniture feature and level 4 has it, so the same sale is run on both
    // sides of the limit.
    for (const int32_t level : {1, 4}) {
        Build(level);
        AddProducts("carrot", 1);
        const int32_t tickets = Tickets();
        const int32_t owed = figure->FurniTicketsToGIve();
        // A debt of at least 2 makes the locked case meaningful: tickets that stay the same are
        // then held back, not merely zero.
        ASSERT_GE(owed, 2);
        ASSERT_LE(owed, 4);
        Touch();
        const bool unlocked = level >= 4;
        EXPECT_EQ(window->furniTicketsObject->activeSelf(), unlocked) << level;
        window->GivePlantToClient();
        RunFor(10.0f);
        EXPECT_EQ(Tickets(), tickets + (unlocked ? owed : 0)) << level;
        // Each round gets a fresh engine and shop. The SetUp at the end also leaves a valid state
        // for the TearDown that the test framework runs after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(SellWindowTest, ReRollsAreOfferedAndChargedOnlyWhenTheyCanChangeTheCrop) {
    struct Case {
        int unlocked;
        bool ad;
        int32_t gems;  // against a price of 3
    };
    // The cases combine whether another crop exists, whether an ad can be had and whether the gems
    // suffice. The pair with 2 gems is one short of the price.
    for (const Case& c : {Case{1, false, 3}, Case{1, true, 3}, Case{2, false, 3}, Case{2, true, 3},
                          Case{2, true, 2}, Case{1, true, 2}}) {
        const std::string name = std::to_string(c.unlocked) + " unlocked, ad " + std::to_string(c.ad) + ", " +
                                 std::to_string(c.gems) + " gems";
        // Short times let an ad load and play within the two seconds run further down.
        engine::services::AdMediation::testMode().loadSeconds = 0.1f;
        engine::services::AdMediation::testMode().videoSeconds = 0.5f;
        // The hub is built only in the ad cases, and only in those is the ad button expected to
        // work.
        Build(1, c.ad);
        Unlock(c.unlocked == 1 ? std::vector<std::string>{"carrot"}
                               : std::vector<std::string>{"carrot", "wheat"});
        CurrencyManager* wallet = CurrencyManager::Instance();
        // UpdateGems takes a change and not a total, hence the subtraction.
        wallet->UpdateGems(c.gems - wallet->RealGems());
        Touch();
        const bool possible = c.unlocked > 1;
        EXPECT_EQ(window->skipButton->interactable(), possible && c.ad) << name;
        // The button does not look at the balance: with 2 gems and two crops it can be pressed,
        // yet the press below charges nothing.
        EXPECT_EQ(window->gemsSkipButton->interactable(), possible) << name;
        EXPECT_EQ(window->gemsToSkipCustomerText->text(), "3") << name;

        // Called directly, past the button, so the method itself has to refuse when there is no
        // other crop or too few gems.
        window->DiscardClientWithGems();
        const bool charged = possible && c.gems >= 3;
        EXPECT_EQ(wallet->RealGems(), charged ? c.gems - 3 : c.gems) << name;
        // The window takes the new order at once, before any picture has loaded.
        EXPECT_EQ(window->cropID, charged ? "wheat" : "carrot") << name;
        EXPECT_EQ(manager->currentCustomers[0]->neededPlantName, window->cropID) << name;
        EXPECT_TRUE(Showing()) << name;
        if (charged) {
            EXPECT_EQ(window->coinsText->text(), "10") << name;  // one wheat
        }

        if (c.ad) {
            // Starts from the crop the gems left behind. After a charged re-roll the ad turns
            // wheat back into carrot; with 2 gems it turns carrot into wheat; with one crop
            // nothing changes.
            const std::string before = window->cropID;
            window->DiscardCustomer();
            RunFor(2.0f);
            EXPECT_EQ(window->cropID != before, possible) << name;
        }
        TearDown();
        SetUp();
    }
}

// A figure holds one load of each icon for its order: a new order gives the earlier crop's back.
TEST_F(SellWindowTest, ANewOrderGivesBackTheEarlierCropsIcons) {
    Build();
    Unlock({"carrot", "wheat"});
    // Gives the icons time to load before their counts are taken.
    RunFor(1.0f);
    auto carrot = engine::Resources::Load<HarvestableData>("Items/Crops/Carrot");
    ASSERT_NE(carrot, nullptr);
    const std::string mini = carrot->uiMiniSpriteIcon().RuntimeKey(),
                      big = carrot->uiSpriteIcon().RuntimeKey();
    const int miniBefore = engine::Addressables::LiveCount(mini),
              bigBefore = engine::Addressables::LiveCount(big);
    ASSERT_GT(miniBefore, 0);
    ASSERT_GT(bigBefore, 0);
    // Pays for exactly one re-roll at the price of 3.
    CurrencyManager::Instance()->UpdateGems(3);
    Touch();
    window->DiscardClientWithGems();
    RunFor(1.0f);
    ASSERT_EQ(window->cropID, "wheat");
    // Both icons may share one key. The figure then holds two loads under it and gives both back,
    // so a count of 2 falls to 0; with separate keys each count falls by one.
    EXPECT_EQ(engine::Addressables::LiveCount(mini), miniBefore - (mini == big ? 2 : 1));
    EXPECT_EQ(engine::Addressables::LiveCount(big), bigBefore - (mini == big ? 2 : 1));
}

TEST_F(ShopTest, TouchOpensTheSellWindowOnlyForAWaitingCustomer) {
    BuildShop();
    manager->AddCustomerInTutorial();
    CustomerBehavior* figure = Figure(0);
    // Half a second is too short to reach the place, so the figure is still on its way in.
    RunFor(0.5f);
    ASSERT_EQ(figure->currentState, States::EnteringSale);
    figure->OnTouch(nullptr);
    RunFor(1.0f);
    EXPECT_FALSE(MenuController::Instance()->IsWindowShowing(SellUI::kWindowId));
    RunFor(8.0f);
    ASSERT_EQ(figure->currentState, States::Idling);
    EXPECT_EQ(figure->LastAnimation(), CustomerBehavior::idleAnimation);
    figure->OnTouch(nullptr);
    RunFor(1.0f);
    EXPECT_TRUE(MenuController::Instance()->IsWindowShowing(SellUI::kWindowId));
    EXPECT_EQ(window->customerID, figure->ID());
    EXPECT_EQ(window->cropID, "carrot");
    // Buying is the other state that must refuse a touch. The window is closed first, so that
    // finding it closed afterwards means the touch did not reopen it.
    figure->StartBuying();
    MenuController::Instance()->GoBack();
    RunFor(1.0f);
    figure->OnTouch(nullptr);
    RunFor(1.0f);
    EXPECT_FALSE(MenuController::Instance()->IsWindowShowing(SellUI::kWindowId));
}

TEST_F(ShopTest, TheBannerFollowsTheStock) {
    BuildShop();
    manager->AddCustomerInTutorial();
    RunFor(8.0f);
    CustomerBehavior* figure = Figure(0);
    EXPECT_EQ(figure->hasEnoughCropsBanner->color(), figure->redBanner);
    AddProducts("carrot", 1);
    // The event is sent by hand after each change, as it is what makes the banner read the stock
    // again. The scripted order is for one carrot, so 1 turns it green and 0 turns it red.
    InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
    EXPECT_EQ(figure->hasEnoughCropsBanner->color(), figure->greenBanner);
    EXPECT_EQ(figure->Task().currentHarvestAmount, 1);
    AddProducts("carrot", -1);
    InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
    EXPECT_EQ(figure->hasEnoughCropsBanner->color(), figure->redBanner);
}

TEST_F(ShopTest, AQueueWalkEndingWhileEnteringOrLeavingPlaysNoIdle) {
    BuildShop();
    // The shop holds five, so the sixth customer is the one in the queue.
    for (int i = 0; i < 6; ++i) manager->AddCustomerInTutorial();
    CustomerBehavior* queued = manager->customersInQueueGO[0].get();
    for (const States state : {States::EnteringSale, States::Retiring, States::MovingInQueue}) {
        queued->MoveInQueue(locations->GetQueueLocation(1));
        RunFor(0.5f);
        EXPECT_EQ(queued->LastAnimation(), CustomerBehavior::walkAnimation);
        // The state is switched in the middle of the walk, as happens when a queued customer is
        // called in. When the old walk ends it may play idle only if the figure is still moving in
        // the queue; otherwise it would cut off the animation of the new walk.
        queued->currentState = state;
        RunFor(4.0f);
        EXPECT_EQ(queued->LastAnimation(), state == States::MovingInQueue ? CustomerBehavior::idleAnimation
                                                                          : CustomerBehavior::walkAnimation)
            << static_cast<int>(state);
    }
}

TEST_F(ShopTest, TheTaskPanelShowsEachCustomerInArrivalOrderWithTheStockItReadsItself) {
    BuildShop();
    CustomerTaskUI* panel = CustomerBuilders::BuildTaskPanel(root->transform(), 5);
    RunFrames(2);
    AddProducts("carrot", 1);
    for (int i = 0; i < 3; ++i) manager->AddCustomerInTutorial();  // carrot, wheat, then a drawn crop
    RunFor(1.0f);
    int shown = 0;
    // Unused buttons stay in the list but are inactive, so the active ones are counted, not the
    // size of the list.
    for (const auto& button : panel->taskButtons) shown += button->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    for (int i = 0; i < 3; ++i) {
        // Button i belongs to customer i, the order in which they came in.
        const auto& order = manager->currentCustomers[static_cast<std::size_t>(i)];
        const int32_t stock = Products(order->neededPlantName);
        CustomerTaskButton* button = panel->taskButtons[static_cast<std::size_t>(i)].get();
        // Reads as stock over need: one carrot for an order of one shows "1/1". A stock equal to
        // the need already counts as enough.
        EXPECT_EQ(button->neededAmountText->text(),
                  std::to_string(stock) + "/" + std::to_string(order->neededAmount));
        EXPECT_EQ(button->frameImage->color(),
                  stock < order->neededAmount ? button->notenoughCropsColor : button->hasEnoughCropsColor);
    }
    // A products event alone refreshes the labels, from the inventory.
    AddProducts("wheat", 1);
    InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
    EXPECT_EQ(panel->taskButtons[1]->neededAmountText->text(), "1/1");
    EXPECT_EQ(panel->taskButtons[1]->frameImage->color(), panel->taskButtons[1]->hasEnoughCropsColor);
}

class CustomerLocationsTest : public engine::testing::EngineTest {};

TEST_F(CustomerLocationsTest, PlacesAreHandedOutInOrderAndReused) {
    auto* go = engine::GameObject::Create("Shop");
    // Kept inactive until the places are in the list, so the component starts with all of them.
    go->SetActive(false);
    auto* shop = go->AddComponent<CustomerLocations>();
    std::vector<engine::Transform*> places;
    for (int i = 0; i < 3; ++i) {
        places.push_back(engine::GameObject::Create("P" + std::to_string(i), go->transform())->transform());
        shop->randomLocations.emplace_back(places.back());
    }
    go->SetActive(true);
    EXPECT_EQ(shop->GetAvailableLocation(), places[0]);
    EXPECT_EQ(shop->GetAvailableLocation(), places[1]);
    // A returned place goes out again before one that was never used: P0 comes before P2. Once all
    // three are taken the answer is null, which callers have to expect.
    shop->ReturnAvailablePlace(places[0]);
    shop->ReturnAvailablePlace(go->transform());  // not a place: ignored
    EXPECT_EQ(shop->GetAvailableLocation(), places[0]);
    EXPECT_EQ(shop->GetAvailableLocation(), places[2]);
    EXPECT_EQ(shop->GetAvailableLocation(), nullptr);
}

// Queue slot i stands i steps behind the queue's head, on both axes; slot 0 is the head.
TEST_F(CustomerLocationsTest, QueueSlotsStepBackFromTheHead) {
    auto* shop = engine::GameObject::Create("Shop")->AddComponent<CustomerLocations>();
    auto* head = engine::GameObject::Create("Queue")->transform();
    head->SetPosition({4.0f, -2.0f, 0.0f});
    shop->queueLocation = head;
    shop->queuePositionDifference = {0.5f, -0.25f};
    struct Case {
        int slot;
        float x, y;
    };
    // Slot 3 is the head plus three steps: 4 + 3 * 0.5 = 5.5 and -2 - 3 * 0.25 = -2.75.
    for (const Case& c : {Case{0, 4.0f, -2.0f}, Case{1, 4.5f, -2.25f}, Case{3, 5.5f, -2.75f}}) {
        const engine::Vector3 at = shop->GetQueueLocation(c.slot);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.slot;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.slot;
    }
}

}  // namespace
