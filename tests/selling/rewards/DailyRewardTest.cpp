/*
 * Checks the daily reward from the clock to the payout: which weekday's entry is today's, how
 * amounts are rolled and paid, and when a claimed day opens again. With the device clock set,
 * Build assembles a small scene and runs a first Prepare, then a claim pays out while frames run.
 * Results are read from the controller, the wallet, the windows and the log. Passing time alone
 * does not reopen a claim; that takes another check, so the order of clock, check and claim
 * matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/time/NTimeManager.h"
#include "core/util/KXTRandom.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/SystemRandom.h"
#include "engine/runtime/Application.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "selling/rewards/DailyRewardController.h"
#include "selling/rewards/DailyRewardUI.h"
#include "selling/rewards/NewRewardUI.h"
#include "tests/selling/RewardsScene.h"
#include "tests/selling/SellingFixture.h"

namespace {

using engine::DateTime;
using engine::DayOfWeek;
using TesseraFramework::MenuController;

DateTime Local(int day, int hour, int minute) {
    return DateTime(2026, 6, day, hour, minute, 0, engine::DateTimeKind::Local);
}

// June 2026: the 15th is a Monday, the 16th a Tuesday.
class DailyRewardTest : public selling_test::SellingTest {
protected:
    // Tuesday noon is the default, half a day from either midnight. A test that needs another hour
    // sets it before Build, because Build already runs a check.
    void SetUp() override {
        SellingTest::SetUp();
        SetDeviceClock(Local(16, 12, 0), engine::TimeSpan::Zero);
    }

    // A week whose Tuesday is `tuesday`; every other day pays 5 to 9 coins.
    void Build(DailyReward tuesday, bool tutorialFinished = true, int32_t level = 1) {
        SetFarmLevel(level);
        BuildClock();
        LevelUnlockableManager::Instance();
        engine::GameObject* root = engine::GameObject::Create("Scene");
        // The root stays inactive until rewardsData is in place, so the controller does not start
        // up before it has a week to read.
        root->SetActive(false);
        selling_test::TutorialNode(root->transform(), "TutorialFinished", tutorialFinished);
        selling_test::TutorialNode(root->transform(), "IsCompletedFirstMailboxDialog", true);
        selling_test::RewardWindows(root->transform());
        controller = SellingBuilders::BuildDailyReward(root->transform());
        controller->rewardsData = std::make_shared<DailyRewardData>();
        // Entries go in from Monday to Sunday, which lets tests reach a day by index: rewards[0]
        // is Monday, rewards[1] Tuesday and rewards[4] Friday.
        for (DayOfWeek day :
             {DayOfWeek::Monday, DayOfWeek::Tuesday, DayOfWeek::Wednesday, DayOfWeek::Thursday,
              DayOfWeek::Friday, DayOfWeek::Saturday, DayOfWeek::Sunday}) {
            // The numbers after the day are the roll range, upper bound excluded. The last two are
            // the day's current coins and gems, which a check may replace with a roll.
            DailyReward entry{day, 5, 10, RewardType::Coins, 0, 0};
            if (day == DayOfWeek::Tuesday) entry = tuesday;
            controller->rewardsData->rewards.push_back(entry);
        }
        root->SetActive(true);
        RunFrames(2);
        controller->Prepare();  // the day's check, as the scene runs it after loading
    }

    // A payout takes a number of frames, so time runs on before the caller looks at the result.
    // The test that watches single payments calls ClaimRewards directly.
    void Claim() {
        controller->ClaimRewards(nullptr);
        RunFor(3.0f);
    }

    DailyRewardController* controller = nullptr;
};

// The reset is the next midnight, not 24 hours after the claim. Reaching that moment exactly, at
// 00:00 on the 17th, already counts as the new day.
TEST_F(DailyRewardTest, AClaimAtOneMinuteToMidnightReopensAMinuteLater) {
    SetDeviceClock(Local(16, 23, 59), engine::TimeSpan::Zero);
    Build({DayOfWeek::Tuesday, 10, 20, RewardType::Coins, 12, 3});
    controller->Prepare();
    Claim();
    ASSERT_TRUE(controller->HasClaimedReward());
    EXPECT_EQ(DailyRewardController::NextDayReward(), DateTime(2026, 6, 17, 0, 0, 0));

    SetDeviceClock(Local(17, 0, 0), engine::TimeSpan::Zero);
    controller->Prepare();
    EXPECT_FALSE(controller->HasClaimedReward());
    EXPECT_TRUE(MenuController::Instance()->IsWindowShowing("DailyReward"));
}

// Pausing and resuming runs no check of the day, so at 01:00 on Wednesday the controller still
// holds the claim and Tuesday's entry.
TEST_F(DailyRewardTest, AResumePastMidnightKeepsTheClaimUntilTheNextCheck) {
    SetDeviceClock(Local(16, 23, 0), engine::TimeSpan::Zero);
    Build({DayOfWeek::Tuesday, 10, 20, RewardType::Coins, 12, 3});
    controller->Prepare();
    Claim();
    SetDeviceClock(Local(17, 1, 0), engine::TimeSpan::Zero);
    engine::Application::SimulatePause(true);
    engine::Application::SimulatePause(false);
    RunFrames(1);
    EXPECT_TRUE(controller->HasClaimedReward());
    ASSERT_NE(controller->CurrentReward(), nullptr);
    EXPECT_EQ(controller->CurrentReward()->dayOfTheWeek, DayOfWeek::Tuesday);  // the date of the last check
}

// Pulls the two clocks apart. The entry follows the device, still on Tuesday the 16th, while the
// reset counts from the game clock: 16 + 2 days is the 18th, so the next midnight starts the 19th.
TEST_F(DailyRewardTest, TheDayFollowsTheDeviceAndTheResetFollowsTheGameClock) {
    Build({DayOfWeek::Tuesday, 10, 20, RewardType::Coins, 12, 3});
    NTimeManager::OverwriteCurrentTime(engine::TimeSpan::FromDays(2));  // the game clock on Thursday
    controller->Prepare();
    EXPECT_EQ(controller->CurrentReward()->dayOfTheWeek, DayOfWeek::Tuesday);
    Claim();
    EXPECT_EQ(DailyRewardController::NextDayReward(), DateTime(2026, 6, 19, 0, 0, 0));
    NTimeManager::OverwriteCurrentTime(engine::TimeSpan::Zero);
    // The stored reset on the 19th is still ahead, so the claim holds. A reset taken from the
    // device's day would have been the 17th, already past.
    SetDeviceClock(Local(18, 12, 0), engine::TimeSpan::Zero);  // Thursday on the device
    controller->Prepare();
    EXPECT_TRUE(controller->HasClaimedReward());
}

// Coins arrive in six credits: 14 / 6 gives 2 each, and the last one also carries the remainder,
// so 5 * 2 + 4 = 14.
TEST_F(DailyRewardTest, CoinsArePaidAsParticlesStartAndGemsAsTheyArrive) {
    Build({DayOfWeek::Tuesday, 10, 20, RewardType::Coins, 14, 1});
    selling_test::CurrencyParticles();
    CurrencyManager* wallet = CurrencyManager::Instance();
    std::vector<int32_t> credits;
    int32_t last = wallet->RealCoins();
    wallet->OnRealCoinsUpdate += [&] {
        credits.push_back(wallet->RealCoins() - last);
        last = wallet->RealCoins();
    };
    controller->Prepare();
    controller->ClaimRewards(nullptr);
    RunFor(4.0f);
    EXPECT_EQ(credits, (std::vector<int32_t>{2, 2, 2, 2, 2, 4}));

    // A gem day: nothing before the particles arrive, everything once they have.
    controller->TodayRewardClaimed(false);
    // No check follows this change, so the 5 gems are paid as written and not rolled again.
    controller->rewardsData->rewards[1] = {DayOfWeek::Tuesday, 10, 20, RewardType::Gems, 0, 5};
    const int32_t gems = wallet->RealGems();
    controller->ClaimRewards(nullptr);
    RunFrames(2);
    EXPECT_EQ(wallet->RealGems(), gems);
    RunFor(4.0f);
    EXPECT_EQ(wallet->RealGems(), gems + 5);
}

TEST_F(DailyRewardTest, ADayPaysOnlyItsOwnAmountAndADayPayingNothingStaysOpen) {
    Build({DayOfWeek::Tuesday, 10, 20, RewardType::Coins, 12, 0});
    CurrencyManager* wallet = CurrencyManager::Instance();
    const int32_t coins = wallet->RealCoins();
    controller->rewardsData->rewards[1].currentCoins = 12;
    controller->rewardsData->rewards[1].currentGems = 0;  // a gem roll of 0 does not stop a coin day
    Claim();
    EXPECT_TRUE(controller->HasClaimedReward());
    EXPECT_EQ(wallet->RealCoins(), coins + 12);

    LevelUnlockableManager::Instance()->UnlockedDecorations({});
    struct Case {
        const char* what;
        DailyReward tuesday;
    };
    // The 4s are amounts that must not rescue the day: a coin day with 0 coins stays open despite
    // its 4 gems. The last case overwrites Tuesday with a Monday entry, leaving the week without a
    // Tuesday.
    for (const Case& c :
         std::vector<Case>{{"zero coins", {DayOfWeek::Tuesday, 10, 20, RewardType::Coins, 0, 4}},
                           {"zero gems", {DayOfWeek::Tuesday, 10, 20, RewardType::Gems, 4, 0}},
                           {"no decoration", {DayOfWeek::Tuesday, 10, 20, RewardType::Furniture, 4, 4}},
                           {"no entry", {DayOfWeek::Monday, 10, 20, RewardType::Coins, 4, 4}}}) {
        SCOPED_TRACE(c.what);
        controller->TodayRewardClaimed(false);
        controller->rewardsData->rewards[1] = c.tuesday;
        controller->CheckRewards();
        // CheckRewards may have rolled over the zeros, so the case's amounts are written back. The
        // pointer is tested because a week without today's entry may give no current reward.
        if (DailyReward* today = controller->CurrentReward()) {
            today->currentCoins = c.tuesday.currentCoins;
            today->currentGems = c.tuesday.currentGems;
        }
        ClearLog();
        Claim();
        EXPECT_FALSE(controller->HasClaimedReward());
        EXPECT_TRUE(HasLog("the day stays unclaimed"));
    }
}

TEST_F(DailyRewardTest, ItemDaysGoToTheRewardWindow) {
    Build({DayOfWeek::Tuesday, 10, 20, RewardType::Harvestable, 4, 4}, true, 5);
    Claim();
    EXPECT_TRUE(controller->HasClaimedReward());
    auto* window = dynamic_cast<NewRewardUI*>(MenuController::Instance()->GetWindowByID("NewReward"));
    ASSERT_TRUE(window->myRewards().has_value());
    ASSERT_EQ(window->myRewards()->farmobjectRewards.size(), 1u);
    EXPECT_EQ(window->myRewards()->farmobjectRewards[0].type, RewardType::Harvestable);

    controller->TodayRewardClaimed(false);
    controller->rewardsData->rewards[1].rewardType = RewardType::Furniture;  // level 5 has unlocked sets
    // The first reward's window gets time to close, so what it holds later comes from the second
    // claim.
    MenuController::Instance()->GoBack();
    RunFor(2.0f);
    Claim();
    EXPECT_TRUE(controller->HasClaimedReward());
    ASSERT_TRUE(window->myRewards().has_value());
    ASSERT_EQ(window->myRewards()->farmobjectRewards.size(), 1u);
    EXPECT_EQ(window->myRewards()->farmobjectRewards[0].type, RewardType::Furniture);
}

// Today's range applies to the whole week: days built with 5 to 10 also roll from 100 to 109 on a
// Tuesday. The fixed seed keeps the run repeatable.
TEST_F(DailyRewardTest, RollsUseTodaysRangeAndMondaysRollAtEveryCheck) {
    kxt::KXTRandom::SetRandomizer(std::make_shared<engine::SystemRandom>(7));
    Build({DayOfWeek::Tuesday, 100, 110, RewardType::Coins, 0, 0});
    for (const DailyReward& entry : controller->rewardsData->rewards) {
        EXPECT_GE(entry.currentCoins, 100);
        EXPECT_LT(entry.currentCoins, 110);
    }
    const int32_t rolled = controller->rewardsData->rewards[1].currentCoins;
    controller->CheckRewards();
    EXPECT_EQ(controller->rewardsData->rewards[1].currentCoins, rolled);  // not Monday: kept

    // Monday's own range gives 5 to 9, so repeats are likely. It is enough that one of the seven
    // later rolls differs from the first.
    SetDeviceClock(Local(15, 12, 0), engine::TimeSpan::Zero);
    controller->Prepare();
    std::vector<int32_t> seen;
    for (int i = 0; i < 8; ++i) {
        controller->CheckRewards();
        seen.push_back(controller->rewardsData->rewards[0].currentCoins);
    }
    EXPECT_GT(std::count_if(seen.begin() + 1, seen.end(), [&](int32_t v) { return v != seen.front(); }), 0);
}

// The second Build makes a new controller, so the claimed state has to come from the save.
TEST_F(DailyRewardTest, TheClaimSurvivesARestart) {
    Build({DayOfWeek::Tuesday, 10, 20, RewardType::Coins, 12, 3});
    controller->Prepare();
    Claim();
    QuitAndRestart();
    Build({DayOfWeek::Tuesday, 10, 20, RewardType::Coins, 12, 3});
    controller->Prepare();
    EXPECT_TRUE(controller->HasClaimedReward());
    EXPECT_FALSE(MenuController::Instance()->IsWindowShowing("DailyReward"));
}

// Nothing was claimed here, yet Monday appears as collected because it lies before today. Friday
// is still ahead: it shows its amount but cannot be claimed.
TEST_F(DailyRewardTest, TheWindowShowsTheWeekWithTodayClaimable) {
    Build({DayOfWeek::Tuesday, 10, 20, RewardType::Harvestable, 4, 4});
    controller->Prepare();
    RunFor(1.0f);
    auto* window = dynamic_cast<DailyRewardUI*>(MenuController::Instance()->GetWindowByID("DailyReward"));
    ASSERT_TRUE(MenuController::Instance()->IsWindowShowing("DailyReward"));
    DailyRewardButton* monday = window->rewardButtons[0].get();
    DailyRewardButton* tuesday = window->rewardButtons[1].get();
    DailyRewardButton* friday = window->rewardButtons[4].get();
    EXPECT_TRUE(monday->collectedImage->activeSelf());
    EXPECT_FALSE(monday->canBeClaimed);
    EXPECT_TRUE(tuesday->canBeClaimed);
    EXPECT_EQ(tuesday->rewardAmountText->text(), "Seed");
    EXPECT_FALSE(friday->collectedImage->activeSelf());
    EXPECT_FALSE(friday->canBeClaimed);
    EXPECT_EQ(friday->rewardAmountText->text(),
              std::to_string(controller->rewardsData->rewards[4].currentCoins));
}

TEST_F(DailyRewardTest, NoWindowBeforeTheTutorialEnds) {
    Build({DayOfWeek::Tuesday, 10, 20, RewardType::Coins, 12, 3}, false);
    controller->Prepare();
    RunFor(1.0f);
    EXPECT_FALSE(MenuController::Instance()->IsWindowShowing("DailyReward"));
}

}  // namespace
