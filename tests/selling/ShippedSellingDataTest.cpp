/*
 * Loads the selling data by resource path and checks what the game code relies on: ranges in
 * order, references that resolve, and animator states and parameters present under the names the
 * code looks up. The tests share no state, since each one loads the records it reads. A loaded
 * record is asserted before its fields are used, so a missing asset ends that test instead of
 * dereferencing null. The last test goes past the data: it fills the pools and builds the shop
 * windows, then holds the results against the same records.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/records/HarvestableData.h"
#include "core/records/SaleStandData.h"
#include "core/startup/GameData.h"
#include "engine/anim/AnimatorController.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "presentation/pools/PoolManager.h"
#include "progression/levels/FarmLevelData.h"
#include "scenes/CustomerBuilders.h"
#include "scenes/SellingBuilders.h"
#include "selling/customers/CustomerBehavior.h"
#include "selling/customers/CustomerTaskUI.h"
#include "selling/customers/CustomersData.h"
#include "selling/customers/SellUI.h"
#include "selling/rewards/DailyRewardData.h"
#include "selling/rewards/MailboxData.h"
#include "selling/salebox/SaleBoxData.h"
#include "selling/salebox/SaleBoxUI.h"
#include "selling/salebox/SaleMotorBikeController.h"
#include "selling/stands/SaleStandObject.h"

namespace {

class ShippedSellingDataTest : public engine::testing::EngineTest {};

// Compares the stored paths of the features, not loaded objects, so the answer depends on how the
// level table spells a path. A table that fails to load answers false, and the caller's
// expectation then fails rather than crashes.
bool AnyRowUnlocks(const std::string& path) {
    auto table = engine::Resources::Load<FarmLevelData>(FarmLevelData::AssetName);
    if (!table) return false;
    for (const auto& row : table->farmLevels)
        for (const auto& feature : row.unlockablesData.unlockableFeatures)
            if (feature.path() == path) return true;
    return false;
}

TEST_F(ShippedSellingDataTest, TheSaleBoxIsUnlockedByALevelAndKeepsItsDefaults) {
    auto data = engine::Resources::Load<SaleBoxData>(SaleBoxData::ASSET_PATH);
    ASSERT_TRUE(data);
    // The reference itself must resolve, as the next line reads the ID through it.
    ASSERT_TRUE(data->featureData.get());
    EXPECT_EQ(data->featureData.get()->ID(), "Feature_SaleBox");
    EXPECT_TRUE(AnyRowUnlocks(data->featureData.path()));
    // These values are pinned exactly, so a rebalanced asset needs the same change here.
    EXPECT_FLOAT_EQ(data->saleModifier, 0.8f);
    EXPECT_EQ(data->respawnMin, 300);
    EXPECT_EQ(data->respawnMax, 2700);
    EXPECT_EQ(data->respawnTimes, 12);

    auto bike =
        engine::Resources::Load<engine::anim::AnimatorController>(SaleMotorBikeController::kAnimatorPath);
    ASSERT_TRUE(bike);
    // An index of zero or more means the state exists. The name is streamed so that a failure
    // tells which of the three is absent.
    for (const char* state : {"Arrive", "Waiting", "Leaving"}) EXPECT_GE(bike->FindState(state), 0) << state;
    const auto& arrive = bike->states()[static_cast<size_t>(bike->FindState("Arrive"))];
    ASSERT_FALSE(arrive.events.empty());
    // The event has to be the last of the clip and sit exactly at its length, so that it comes
    // when the arrival has played to its end. The handler is compared as text: renaming it means
    // changing the asset as well.
    EXPECT_EQ(arrive.events.back().functionName, "ArriveEvent");
    EXPECT_FLOAT_EQ(arrive.events.back().time, arrive.length);

    engine::GameObject* parent = engine::GameObject::Create("Windows");
    EXPECT_EQ(SellingBuilders::BuildSaleBoxWindow(parent->transform())->itemSlots.size(), 4u);
}

// The two counts only prove the title together. Seven entries with Monday twice would give 6
// distinct days, and eight entries with one repeat would still give 7 days but fail the size
// check.
TEST_F(ShippedSellingDataTest, TheDailyCalendarHasEveryWeekdayOnce) {
    auto data = engine::Resources::Load<DailyRewardData>(DailyRewardData::ASSET_PATH);
    ASSERT_TRUE(data);
    std::set<engine::DayOfWeek> days;
    std::set<RewardType> types;
    for (const DailyReward& entry : data->rewards) {
        days.insert(entry.dayOfTheWeek);
        types.insert(entry.rewardType);
        // The comparison is strict, so an entry with equal ends fails too.
        EXPECT_LT(entry.minAmount, entry.maxAmount) << static_cast<int>(entry.dayOfTheWeek);
    }
    EXPECT_EQ(data->rewards.size(), 7u);
    EXPECT_EQ(days.size(), 7u);
    EXPECT_TRUE(types.count(RewardType::Harvestable));
    EXPECT_TRUE(types.count(RewardType::Furniture));
}

TEST_F(ShippedSellingDataTest, TheMailboxWaitsAndBundlesAreUsable) {
    auto timers = engine::Resources::Load<MailboxTimers>(MailboxTimers::ASSET_PATH);
    ASSERT_TRUE(timers);
    // An empty list would let the loop below pass without checking a single wait. The tutorial
    // list has no such check, so it may be empty.
    ASSERT_FALSE(timers->dailyInMinutes.empty());
    for (int32_t minutes : timers->dailyInMinutes) EXPECT_GT(minutes, 0);
    for (int32_t seconds : timers->tutorialInSeconds) EXPECT_GT(seconds, 0);

    auto data = engine::Resources::Load<MailboxData>(MailboxData::ASSET_PATH);
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->fixedRewards.empty());
    // Each bundle needs at least one item, and each item's reference must resolve; the path is
    // printed because an unresolved reference has no object to name.
    for (const RewardsData& bundle : data->fixedRewards) {
        EXPECT_FALSE(bundle.farmobjectRewards.empty());
        for (const FarmObjectReward& item : bundle.farmobjectRewards)
            EXPECT_TRUE(item.farmObject.get()) << item.farmObject.path();
    }
    // Coins and gems need a real spread, while the harvest pool may have equal ends.
    EXPECT_LT(data->minCoins, data->maxCoins);
    EXPECT_LT(data->minGems, data->maxGems);
    EXPECT_LE(data->minHarvestCoinsPool, data->maxHarvestCoinsPool);

    auto box = engine::Resources::Load<engine::anim::AnimatorController>("Animators/Mailbox");
    ASSERT_TRUE(box);
    EXPECT_GE(box->FindParameter("mailReady"), 0);
    EXPECT_GE(box->FindParameter("mailWaiting"), 0);
}

}  // namespace

namespace {

// Follows a customer's needs through the data: a figure from a pool, animations to play, an order
// that can be met, a stand to sell at, and the windows that show it all.
TEST_F(ShippedSellingDataTest, TheShopHasItsCustomersPlacesAndFirstOrders) {
    auto data = engine::Resources::Load<CustomersData>(CustomersData::ASSET_PATH);
    ASSERT_TRUE(data);
    ASSERT_FALSE(data->customers.empty());
    EXPECT_GT(data->neededSalesToSpawnCustomers, 0);
    auto figures = engine::Resources::Load<engine::anim::AnimatorController>(CustomerBuilders::kAnimatorPath);
    ASSERT_TRUE(figures);
    // The names come from the constants in CustomerBehavior, so changing one of them without the
    // animator asset fails here.
    for (const char* state : {CustomerBehavior::idleAnimation, CustomerBehavior::walkAnimation})
        EXPECT_GE(figures->FindState(state), 0) << state;

    // The pools must exist before the loop, because each customer type names its pool only by key.
    // Contains is asserted first so that the lookup by key works on a pool known to be there.
    CustomerBuilders::CreatePools();
    for (const CustomerDataObject& type : data->customers) {
        ASSERT_TRUE(PoolManager::Instance()->Pools.Contains(type.poolKey)) << type.name;
        engine::GameObject* figure = PoolManager::Instance()->Pools[type.poolKey].Spawn().get();
        EXPECT_NE(figure->GetComponent<CustomerBehavior>(), nullptr) << type.name;
    }
    engine::GameObject* stand =
        PoolManager::Instance()->Pools[FarmObjectData::SALE_STAND_POOL_KEY].Spawn().get();
    EXPECT_NE(stand->GetComponent<SaleStandObject>(), nullptr);

    // Level 1 unlocks every scripted first order.
    auto table = engine::Resources::Load<FarmLevelData>(FarmLevelData::AssetName);
    ASSERT_TRUE(table);
    // Holds paths, so orders are matched by path as well; front() is the row of level 1.
    std::set<std::string> levelOne;
    for (const auto& crop : table->farmLevels.front().unlockablesData.unlockableHarvestables)
        levelOne.insert(crop.path());
    ASSERT_FALSE(data->initialCustomerOrders.empty());
    for (const auto& order : data->initialCustomerOrders) {
        EXPECT_TRUE(order.get()) << order.path();
        EXPECT_TRUE(levelOne.contains(order.path())) << order.path();
    }
    // Past the tutorial's two (sold from the starting products), the first customers of a run ask
    // for what the farm can grow into products: the fruit of a tree a new farm owns.
    auto start = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    ASSERT_TRUE(start);
    // Guarantees that the loop below, which starts at index 2, runs at least once.
    ASSERT_GT(data->initialCustomerOrders.size(), 2u);
    for (size_t i = 2; i < data->initialCustomerOrders.size(); ++i) {
        const auto& order = data->initialCustomerOrders[i];
        // The cast gives null for a crop that is not a tree, and also for an order that did not
        // load.
        EXPECT_NE(std::dynamic_pointer_cast<TreeData>(order.get()), nullptr) << order.path();
        bool owned = false;
        // Trees are matched by ID. The order is tested before its ID is read, so an unresolved one
        // leaves owned false and fails below.
        for (const auto& tree : start->DefaultInventoryTreesSeedsData)
            owned = owned || (order.get() && tree._dataId == order->ID());
        EXPECT_TRUE(owned) << order.path() << " is not a tree of the starting inventory";
    }

    auto balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    ASSERT_TRUE(balance);
    EXPECT_GT(balance->soldTimesTutorial, 0);
    for (const char* path : {"Items/Stands/Vegetablestand", "Items/Stands/Fruitstand",
                             "Items/Stands/Cerealstand", "Items/Stands/Flowerstand"}) {
        auto standData = engine::Resources::Load<SaleStandData>(path);
        ASSERT_TRUE(standData) << path;
        // Together the two checks mean 1 <= x <= y: a stand may have a fixed number of products,
        // but never a lowest number of zero.
        EXPECT_LE(standData->minMaxProducts.x, standData->minMaxProducts.y) << path;
        EXPECT_GT(standData->minMaxProducts.x, 0) << path;
    }

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    EXPECT_EQ(CustomerBuilders::BuildSellWindow(canvas->transform())->ID, SellUI::kWindowId);
    // More buttons than customers are fine; fewer would leave a customer in the shop without one.
    EXPECT_GE(
        CustomerBuilders::BuildTaskPanel(canvas->transform(), data->maxCustomersInStore)->taskButtons.size(),
        static_cast<std::size_t>(data->maxCustomersInStore));
}

}  // namespace
