/*
 * Drives CustomersManager through a customer's whole stay: arrival, waiting in the queue, the
 * order and its re-roll, payment and leaving. Tests add customers directly with
 * AddCustomerInTutorial or by counting stand sales, then let game time run so that figures walk
 * and particles land. The manager keeps records and figures in separate lists, for the shop and
 * for the queue, and several tests check that these stay in step. Payment is spread over time, so
 * the tests look at the wallet during a payout as well as after it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "engine/testing/InputHelpers.h"
#include "selling/customers/CustomersData.h"
#include "selling/rewards/ParticlePayout.h"
#include "tests/selling/ShopScene.h"

namespace {

using selling_test::ShopTest;
using States = CustomerBehavior::CustomerStates;

// Needs no engine, as the range follows from the record's own fields and the level passed in.
TEST(CustomersDataTest, OrderAmountsFollowTheStorageLevelInSinglePrecision) {
    const CustomersData defaults;
    struct Row {
        int32_t level, low, high;
    };
    // 5 and 10: the upper products land exactly on a tie in single precision (6, 12); in
    // double they would round up a whole unit.
    for (const Row& r :
         {Row{1, 1, 2}, Row{2, 1, 3}, Row{3, 2, 4}, Row{4, 2, 5}, Row{5, 3, 6}, Row{10, 6, 12}}) {
        const auto range = defaults.CropAmountRange(r.level);
        EXPECT_EQ(range.low, r.low) << "level " << r.level;
        EXPECT_EQ(range.high, r.high) << "level " << r.level;
    }
    // The low end is the level times minProdGrowth, with ties going to the even number. Levels 3
    // and 5 therefore share a low end of 2, from 1.5 and 2.5.
    CustomersData halves;
    halves.minProdGrowth = 0.5f;
    EXPECT_EQ(halves.CropAmountRange(1).low, 0);  // 0.5 rounds to even
    EXPECT_EQ(halves.CropAmountRange(3).low, 2);  // 1.5
    EXPECT_EQ(halves.CropAmountRange(5).low, 2);  // 2.5
}

TEST_F(ShopTest, AnOrderDrawsFromTheLowEndUpToButNotTheHighEnd) {
    BuildShop(4);
    engine::Random::InitState(7);
    std::set<int32_t> seen;
    // Storage level 4 has the range 2 to 5, as in the table above, so 5 must not turn up. With 300
    // draws, each of the three allowed amounts is practically sure to appear.
    for (int i = 0; i < 300; ++i) seen.insert(manager->customersData->GetCropAmount());
    EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4}));
}

TEST_F(ShopTest, ANewCustomerTakesTheLowestIdNotInTheShop) {
    BuildShop();
    // Puts in bare records with no figures, which is enough because only the IDs matter to
    // GetIDForCustomer.
    auto fill = [&](std::vector<int32_t> ids) {
        manager->currentCustomers.clear();
        for (int32_t id : ids) {
            auto c = std::make_shared<Customer>();
            c->id = id;
            manager->currentCustomers.push_back(c);
        }
    };
    // The gap at 2 is filled first; without a gap the next number, 5, is taken.
    fill({0, 1, 3, 4});
    EXPECT_EQ(manager->GetIDForCustomer(), 2);
    fill({0, 1, 2, 3, 4});
    EXPECT_EQ(manager->GetIDForCustomer(), 5);
}

TEST_F(ShopTest, CustomersArriveOnlyAtTheThirdStandSaleAndNeverFromTheCountdown) {
    BuildShop();
    // Time alone brings nobody: half a minute without a sale leaves the shop empty.
    RunFor(30.0f);
    EXPECT_TRUE(manager->currentCustomers.empty());

    manager->UpdateCustomerManagerNeededSales();
    manager->UpdateCustomerManagerNeededSales();
    EXPECT_TRUE(manager->currentCustomers.empty());
    manager->UpdateCustomerManagerNeededSales();
    ASSERT_EQ(manager->currentCustomers.size(), 1u);
    // The scripted first order.
    EXPECT_EQ(manager->currentCustomers[0]->neededPlantName, "carrot");
    EXPECT_EQ(manager->currentCustomers[0]->neededAmount, 1);

    // The threshold works once. Five more sales, a normal start and a further minute add neither a
    // customer inside nor one in the queue.
    for (int i = 0; i < 5; ++i) manager->UpdateCustomerManagerNeededSales();
    manager->StartCustomersNormally();
    RunFor(60.0f);
    EXPECT_EQ(manager->currentCustomers.size(), 1u);
    EXPECT_TRUE(manager->customersInQueue.empty());
}

TEST_F(ShopTest, TheStandSalesCustomerQueuesWhenTheTutorialHasFilledTheShop) {
    BuildShop();
    // Five customers fill all the places, so the one earned by the third sale becomes the sixth
    // and has to wait. Its record and its figure must both be in the queue lists.
    for (int i = 0; i < 5; ++i) manager->AddCustomerInTutorial();
    for (int i = 0; i < 3; ++i) manager->UpdateCustomerManagerNeededSales();
    EXPECT_EQ(manager->currentCustomers.size(), 5u);
    EXPECT_EQ(manager->customersInQueue.size(), 1u);
    EXPECT_EQ(manager->customersInQueueGO.size(), 1u);
}

TEST_F(ShopTest, TheFirstQueuedCustomerTakesTheLeaversIdAndTheNextMovesUp) {
    BuildShop();
    for (int i = 0; i < 7; ++i) manager->AddCustomerInTutorial();
    RunFor(10.0f);
    ASSERT_EQ(manager->customersInQueue.size(), 2u);
    // Taken before the removal, since the queue lists shift as soon as a place becomes free.
    CustomerBehavior* first = manager->customersInQueueGO[0].get();
    CustomerBehavior* second = manager->customersInQueueGO[1].get();
    const auto firstRecord = manager->customersInQueue[0];

    manager->RemoveCustomer(2);
    ASSERT_EQ(manager->currentCustomers.size(), 5u);
    // The newcomer is appended, not put where the leaver stood, so the list runs in order of entry
    // while the IDs do not.
    EXPECT_EQ(manager->currentCustomers.back(), firstRecord);
    EXPECT_EQ(firstRecord->id, 2);
    EXPECT_EQ(first->ID(), 2);
    EXPECT_EQ(first->currentState, States::EnteringSale);
    ASSERT_EQ(manager->customersInQueueGO.size(), 1u);
    EXPECT_EQ(manager->customersInQueueGO[0].get(), second);

    RunFor(15.0f);
    EXPECT_EQ(first->currentState, States::Idling);
    const engine::Vector3 slot0 = locations->GetQueueLocation(0);
    EXPECT_NEAR(second->transform()->position().x, slot0.x, 1e-3f);
    EXPECT_NEAR(second->transform()->position().y, slot0.y, 1e-3f);
    // Every customer inside stands on a place of its own.
    std::set<engine::Transform*> places;
    // Collects the distinct places. A null would count as one of the five, which is why it is
    // ruled out separately.
    for (const auto& figure : manager->currentCustomersGO) places.insert(figure->customerLocation.get());
    EXPECT_EQ(places.size(), 5u);
    EXPECT_FALSE(places.contains(nullptr));
}

TEST_F(ShopTest, AReRollWithNoOtherUnlockedCropKeepsTheOrder) {
    BuildShop();
    manager->AddCustomerInTutorial();
    // The re-roll leaves out the crop already ordered. With one crop unlocked nothing remains and
    // the order stays; with two, the result is certain and swaps between carrot and wheat.
    Unlock({"carrot"});
    manager->ChangeCustomerPlant(0);
    EXPECT_EQ(manager->currentCustomers[0]->neededPlantName, "carrot");
    Unlock({"carrot", "wheat"});
    manager->ChangeCustomerPlant(0);
    EXPECT_EQ(manager->currentCustomers[0]->neededPlantName, "wheat");
    manager->ChangeCustomerPlant(0);
    EXPECT_EQ(manager->currentCustomers[0]->neededPlantName, "carrot");
}

// What each arrival credits, in order.
struct Credits {
    std::vector<int32_t> shares;
    int32_t last = 0;
    // Each event tells only that the total changed, so a share is the difference from the last
    // total. The handler keeps a pointer to this object, so it has to be cleared before the object
    // goes out of scope.
    void Watch() {
        last = CurrencyManager::Instance()->RealCoins();
        CurrencyManager::Instance()->OnRealCoinsUpdate += [this] {
            const int32_t now = CurrencyManager::Instance()->RealCoins();
            shares.push_back(now - last);
            last = now;
        };
    }
};

TEST_F(ShopTest, APayoutFliesAtMostSixParticlesAndTheLastTakesTheRest) {
    BuildShop();
    struct Case {
        int32_t coins;
        std::vector<int32_t> shares;
    };
    // 50 coins over six particles give 50 / 6 = 8 each, and the last brings 50 - 5 * 8 = 10. With
    // 3 coins only three particles fly, one coin each.
    for (const Case& c : {Case{50, {8, 8, 8, 8, 8, 10}}, Case{3, {1, 1, 1}}}) {
        manager->AddCustomerInTutorial();
        RunFor(6.0f);
        Credits credits;
        credits.Watch();
        const int32_t tickets = Tickets();
        // After the customer's ID come coins, experience, the crop, the products taken from stock,
        // and tickets. The ID is read from the record, as the first case's customer has already
        // left.
        manager->SellProductToCustomer(manager->currentCustomers[0]->id, c.coins, 2, "carrot", 0, 0, {});
        RunFor(8.0f);
        EXPECT_EQ(credits.shares, c.shares) << c.coins;
        EXPECT_EQ(Tickets(), tickets);
        EXPECT_TRUE(manager->currentCustomers.empty());
        // Drops the handler that points at this round's Credits before the next round makes its
        // own.
        CurrencyManager::Instance()->OnRealCoinsUpdate.Clear();
    }
}

TEST_F(ShopTest, TheCustomerLeavesOnlyOnceTheLastExperienceHasArrived) {
    BuildShop();
    manager->AddCustomerInTutorial();
    RunFor(6.0f);
    const int32_t before = Experience();
    // Starts at a value no level can report, so a ClientUpdate that never comes also fails the
    // check below.
    int32_t atLeaving = -1;
    manager->ClientUpdate += [&] { atLeaving = Experience(); };
    manager->SellProductToCustomer(0, 5, 4, "carrot", 0, 3, {});
    RunFor(0.5f);
    // Half a second in, the payout is still open, and an open payout keeps the customer in the
    // shop.
    EXPECT_EQ(manager->currentCustomers.size(), 1u);
    EXPECT_EQ(manager->PendingPayouts(), 1);
    RunFor(8.0f);
    EXPECT_EQ(atLeaving, before + 4);
    EXPECT_TRUE(manager->currentCustomers.empty());
    EXPECT_EQ(manager->PendingPayouts(), 0);
}

TEST_F(ShopTest, AQuitDuringAPayoutLeavesProductsAndCoinsInAgreement) {
    BuildShop();
    AddProducts("carrot", 5);
    manager->AddCustomerInTutorial();
    RunFor(6.0f);
    const int32_t coins = Coins();
    const int32_t tickets = Tickets();
    const int32_t experience = Experience();
    manager->SellProductToCustomer(0, 35, 5, "carrot", 5, 3, {});
    RunFor(0.15f);  // the first coins are still in flight
    // Quitting has to settle the open payout at once. The five products, 35 coins and 5 experience
    // must be saved together, or a restart would show goods gone without their payment.
    engine::Application::SimulateQuit();
    // Tickets live only for the run; they are paid all the same.
    EXPECT_EQ(Tickets(), tickets + 3);
    // Drops the state of the running game, so the values below come from what the quit saved.
    SimulateRestart();
    engine::Files::ResetForTests();
    engine::Resources::ResetForTests();
    EXPECT_EQ(Products("carrot"), 0);
    EXPECT_EQ(Coins(), coins + 35);
    EXPECT_EQ(Experience(), experience + 5);
}

TEST_F(ShopTest, APayoutWithoutParticlesPaysAtOnce) {
    // The last argument leaves the particle pools out.
    BuildShop(1, 1, false, false);
    manager->AddCustomerInTutorial();
    RunFor(6.0f);
    const int32_t coins = Coins();
    manager->SellProductToCustomer(0, 50, 1, "carrot", 0, 0, {});
    // No frame has run since the sale, so the coins must have been credited within the call
    // itself. Only the customer's leaving still takes time.
    EXPECT_EQ(Coins(), coins + 50);
    RunFor(2.0f);
    EXPECT_TRUE(manager->currentCustomers.empty());
}

TEST_F(ShopTest, KeyJAddsACustomerOnlyWithTheQaToolsOn) {
    BuildShop();
    engine::testing::PressKey(engine::input::KeyCode::J);
    RunFrames(2);
    EXPECT_TRUE(manager->currentCustomers.empty());
    // The one switch of the QA tools, as the shipped settings name it.
    engine::Settings::Set("qa.enabled", true);
    engine::testing::PressKey(engine::input::KeyCode::J);
    RunFrames(2);
    EXPECT_EQ(manager->currentCustomers.size(), 1u);
}

}  // namespace
