#include <gtest/gtest.h>

#include "engine/runtime/SceneManager.h"
#include "scenes/GameScenes.h"
#include "selling/rewards/DailyRewardController.h"
#include "selling/rewards/MailboxController.h"
#include "selling/salebox/SaleBoxManager.h"
#include "tests/selling/SellingFixture.h"

namespace {

class SellingSceneTest : public selling_test::SellingTest {};

// The game scene as shipped: the selling pieces wait for the start-up, then run their checks.
TEST_F(SellingSceneTest, TheGameSceneStartsTheSellingPiecesAfterTheStartUp) {
    GameScenes::Register({});
    engine::SceneManager::LoadScene(GameScenes::Game);
    ASSERT_TRUE(RunUntil([this] { return HasLog("All managers finished loading"); }, 10.0f));
    RunFor(1.0f);
    ExpectLog("Init From Daily Reward Manager");
    ASSERT_NE(SaleBoxManager::instance(), nullptr);
    EXPECT_FALSE(SaleBoxManager::instance()->HasUnlockedSaleBox());  // a new farm is below the box's level
    ASSERT_NE(DailyRewardController::instance(), nullptr);
    EXPECT_EQ(DailyRewardController::CurrentDate().Date(),
              engine::DateTime::Now().Date());  // checked once loaded
    ASSERT_NE(MailboxController::Instance(), nullptr);
    EXPECT_EQ(MailboxController::Instance()->mailboxState(), MailboxState::Locked);
}

}  // namespace
