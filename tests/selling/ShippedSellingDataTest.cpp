#include <gtest/gtest.h>

#include <set>

#include "engine/anim/AnimatorController.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "progression/levels/FarmLevelData.h"
#include "scenes/SellingBuilders.h"
#include "selling/rewards/DailyRewardData.h"
#include "selling/rewards/MailboxData.h"
#include "selling/salebox/SaleBoxData.h"
#include "selling/salebox/SaleBoxUI.h"
#include "selling/salebox/SaleMotorBikeController.h"

namespace {

class ShippedSellingDataTest : public engine::testing::EngineTest {};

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
    ASSERT_TRUE(data->featureData.get());
    EXPECT_EQ(data->featureData.get()->ID(), "Feature_SaleBox");
    EXPECT_TRUE(AnyRowUnlocks(data->featureData.path()));
    EXPECT_FLOAT_EQ(data->saleModifier, 0.8f);
    EXPECT_EQ(data->respawnMin, 300);
    EXPECT_EQ(data->respawnMax, 2700);
    EXPECT_EQ(data->respawnTimes, 12);

    auto bike =
        engine::Resources::Load<engine::anim::AnimatorController>(SaleMotorBikeController::kAnimatorPath);
    ASSERT_TRUE(bike);
    for (const char* state : {"Arrive", "Waiting", "Leaving"}) EXPECT_GE(bike->FindState(state), 0) << state;
    const auto& arrive = bike->states()[static_cast<size_t>(bike->FindState("Arrive"))];
    ASSERT_FALSE(arrive.events.empty());
    EXPECT_EQ(arrive.events.back().functionName, "ArriveEvent");
    EXPECT_FLOAT_EQ(arrive.events.back().time, arrive.length);

    engine::GameObject* parent = engine::GameObject::Create("Windows");
    EXPECT_EQ(SellingBuilders::BuildSaleBoxWindow(parent->transform())->itemSlots.size(), 4u);
}

TEST_F(ShippedSellingDataTest, TheDailyCalendarHasEveryWeekdayOnce) {
    auto data = engine::Resources::Load<DailyRewardData>(DailyRewardData::ASSET_PATH);
    ASSERT_TRUE(data);
    std::set<engine::DayOfWeek> days;
    std::set<RewardType> types;
    for (const DailyReward& entry : data->rewards) {
        days.insert(entry.dayOfTheWeek);
        types.insert(entry.rewardType);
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
    ASSERT_FALSE(timers->dailyInMinutes.empty());
    for (int32_t minutes : timers->dailyInMinutes) EXPECT_GT(minutes, 0);
    for (int32_t seconds : timers->tutorialInSeconds) EXPECT_GT(seconds, 0);

    auto data = engine::Resources::Load<MailboxData>(MailboxData::ASSET_PATH);
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->fixedRewards.empty());
    for (const RewardsData& bundle : data->fixedRewards) {
        EXPECT_FALSE(bundle.farmobjectRewards.empty());
        for (const FarmObjectReward& item : bundle.farmobjectRewards)
            EXPECT_TRUE(item.farmObject.get()) << item.farmObject.path();
    }
    EXPECT_LT(data->minCoins, data->maxCoins);
    EXPECT_LT(data->minGems, data->maxGems);
    EXPECT_LE(data->minHarvestCoinsPool, data->maxHarvestCoinsPool);

    auto box = engine::Resources::Load<engine::anim::AnimatorController>("Animators/Mailbox");
    ASSERT_TRUE(box);
    EXPECT_GE(box->FindParameter("mailReady"), 0);
    EXPECT_GE(box->FindParameter("mailWaiting"), 0);
}

}  // namespace
