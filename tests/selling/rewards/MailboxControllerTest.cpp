/*
 * Checks the mailbox through its cycle of locked, ready and waiting, and the letters and waits
 * that each claim hands out. Tests fill data and waits, call Build to create the scene, unlock the
 * mailbox and claim; Advance then moves the device clock so that a wait can run out. The unlock,
 * the claim counters and the time of the next letter are kept in the save, which the restart tests
 * rely on. Claimed items pass through the reward window on their way to the inventory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/SystemClock.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "selling/rewards/MailboxController.h"
#include "selling/rewards/NewRewardUI.h"
#include "tests/selling/RewardsScene.h"
#include "tests/selling/SellingFixture.h"

namespace {

using engine::TimeSpan;
using TesseraFramework::MenuController;

RewardsData Letter(const std::string& item, RewardType type) {
    RewardsData bundle;
    bundle.coinsReward = 99;  // a fixed letter never pays these
    bundle.gemsReward = 9;
    FarmObjectReward reward;
    reward.type = type;
    reward.amount = 1;
    reward.farmObject = engine::AssetLink<FarmObjectData>(item);
    bundle.farmobjectRewards.push_back(reward);
    return bundle;
}

// The mailbox on a farm of level 5, its letters and waits set by each test.
class MailboxControllerTest : public selling_test::SellingTest {
protected:
    void Build(bool tutorialFinished = true, bool openMailboxStep = false) {
        SetFarmLevel(5);
        BuildClock();
        LevelUnlockableManager::Instance();
        engine::GameObject* root = engine::GameObject::Create("Scene");
        root->SetActive(false);
        selling_test::TutorialNode(root->transform(), "TutorialFinished", tutorialFinished);
        selling_test::TutorialNode(root->transform(), "OpenMailbox", openMailboxStep);
        selling_test::TutorialNode(root->transform(), "IsCompletedFirstMailboxDialog", true);
        selling_test::RewardWindows(root->transform());
        mailbox = SellingBuilders::BuildMailbox(root->transform());
        // The mailbox gets its own copies, so a test has to change data and waits before Build;
        // later edits do not reach it.
        mailbox->mailboxData = std::make_shared<MailboxData>(data);
        mailbox->timers = std::make_shared<MailboxTimers>(waits);
        root->SetActive(true);
        RunFrames(2);
    }

    NewRewardUI* RewardWindow() const {
        return dynamic_cast<NewRewardUI*>(MenuController::Instance()->GetWindowByID(NewRewardUI::kWindowId));
    }

    // Moves the device clock on; the mailbox's 0.5 s tick then sees the new time.
    void Advance(TimeSpan span) {
        SetDeviceClock(engine::SystemClock::Now() + span, TimeSpan::Zero);
        RunFor(0.6f);
    }

    // The wait the last claim started, in seconds.
    double Wait() const {
        // Turns negative once the wait is over, since it is the plain difference between the saved
        // moment and the game clock.
        return (MailboxController::NextMailboxReward() - NTimeManager::CurrentTime()).TotalSeconds();
    }

    MailboxData data;
    // The first list holds tutorial waits in seconds, the second daily waits in minutes: 30 gives
    // a wait of 30 s, while 10 gives 600 s.
    MailboxTimers waits{{30, 60, 90}, {10, 20, 30}};
    MailboxController* mailbox = nullptr;
};

TEST_F(MailboxControllerTest, LockedUntilUnlockedThenReadyAtOnce) {
    Build();
    EXPECT_EQ(mailbox->mailboxState(), MailboxState::Locked);
    EXPECT_FALSE(mailbox->MySpriteRenderer->gameObject()->activeSelf());
    EXPECT_EQ(MailboxController::HarvestCoinsPool(), 0);
    mailbox->UnlockMailbox();
    EXPECT_EQ(mailbox->mailboxState(), MailboxState::Ready);
    EXPECT_TRUE(mailbox->rewardGO->activeSelf());
    EXPECT_TRUE(mailbox->MySpriteRenderer->gameObject()->activeSelf());
}

TEST_F(MailboxControllerTest, NoClaimBeforeTheTutorialReachesTheMailbox) {
    data.fixedRewards = {Letter("Items/Crops/Carrot", RewardType::Harvestable)};
    Build(false, false);
    mailbox->UnlockMailbox();
    mailbox->ClaimReward();
    EXPECT_EQ(MailboxController::ClaimedTimes(), 0);

    // The second run never calls UnlockMailbox: the unlock comes from the save. With the tutorial
    // now at the OpenMailbox step, the claim goes through although the tutorial is not finished.
    QuitAndRestart();
    Build(false, true);
    mailbox->ClaimReward();
    EXPECT_EQ(MailboxController::ClaimedTimes(), 1);
}

TEST_F(MailboxControllerTest, FixedLettersThenTutorialThenDailyWaits) {
    data.fixedRewards = {Letter("Items/Crops/Carrot", RewardType::Harvestable),
                         Letter("Items/Decorations/Barrel", RewardType::Furniture),
                         Letter("Items/Crops/Wheat", RewardType::Harvestable)};
    Build();
    mailbox->UnlockMailbox();
    std::vector<double> seen;
    for (int claim = 1; claim <= 6; ++claim) {
        SCOPED_TRACE(claim);
        ASSERT_EQ(mailbox->mailboxState(), MailboxState::Ready);
        // Any value other than 50 would do here; it shows that the claim itself sets the pool back
        // to 50.
        MailboxController::HarvestCoinsPool(7);
        mailbox->ClaimReward();
        EXPECT_EQ(MailboxController::ClaimedTimes(), claim);
        EXPECT_EQ(MailboxController::HarvestCoinsPool(), 50);
        EXPECT_EQ(mailbox->mailboxState(), MailboxState::Waiting);
        const auto& shown = RewardWindow()->myRewards();
        ASSERT_TRUE(shown.has_value());
        if (claim <= 3) {
            EXPECT_EQ(shown->coinsReward, 0);
            EXPECT_EQ(shown->gemsReward, 0);
            ASSERT_EQ(shown->farmobjectRewards.size(), 1u);
            EXPECT_EQ(shown->farmobjectRewards[0].farmObject.path(),
                      data.fixedRewards[claim - 1].farmobjectRewards[0].farmObject.path());
        }
        seen.push_back(std::round(Wait()));
        // One second past the end of the wait makes the mailbox ready for the next round.
        Advance(TimeSpan::FromSeconds(Wait() + 1));
    }
    // The first two waits come from the tutorial list, and from the third claim on the daily list
    // takes over: 10, 20 and 30 minutes, with the last repeating. The five waits between the six
    // claims add up to 3690 s, about an hour, so the six-hour restart does not interfere.
    EXPECT_EQ(seen, (std::vector<double>{30, 60, 600, 1200, 1800, 1800}));
}

TEST_F(MailboxControllerTest, TheDailyListRestartsAfterSixHours) {
    waits = {{}, {10, 20, 30}};
    Build();
    mailbox->UnlockMailbox();
    mailbox->ClaimReward();  // the first wait right after the unlock: daily already
    EXPECT_NEAR(Wait(), 600, 1);
    // One minute short of six hours the list still moves on, from 10 to 20 minutes.
    Advance(TimeSpan::FromHours(5) + TimeSpan::FromMinutes(59));
    mailbox->ClaimReward();
    EXPECT_NEAR(Wait(), 1200, 1);
    // A full six hours after the second claim the list starts again at 10 minutes, and the daily
    // counter reads 1 for the claim just made.
    Advance(TimeSpan::FromHours(6));
    mailbox->ClaimReward();
    EXPECT_NEAR(Wait(), 600, 1);
    EXPECT_EQ(MailboxController::DailyClaimed(), 1);
}

// The claim counters come from the save: out of their range they count as the nearest bound,
// with an error naming the variable, and a claim neither crashes nor wraps.
TEST_F(MailboxControllerTest, SavedClaimCountersOutOfRangeAreClamped) {
    using DuvorOvudoreva::SaveManager;
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* variable;
        int32_t saved;
        int32_t claimedAfter;  // MailboxClaimedTimes after one claim
        bool fixedLetter;      // the claim handed over the first fixed letter
    };
    // A saved -1 counts as 0, so the claim gives the first fixed letter and leaves 1. The largest
    // value ends at kMax - 1 instead of wrapping. The daily cases keep the claim count of 3, which
    // becomes 4, past the single fixed letter.
    const Case cases[] = {
        {"MailboxClaimedTimes", -1, 1, true},           {"MailboxClaimedTimes", kMin, 1, true},
        {"MailboxClaimedTimes", kMax, kMax - 1, false}, {"DailyMailboxClaimed", -7, 4, false},
        {"DailyMailboxClaimed", kMin, 4, false},        {"DailyMailboxClaimed", kMax, 4, false},
    };
    data.fixedRewards = {Letter("Items/Crops/Carrot", RewardType::Harvestable)};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + std::to_string(c.saved));
        QuitAndRestart();
        // Past the fixed letter and the tutorial waits, unless the case sets the count itself.
        SaveManager::SetPersistentVariable("User", "MailboxClaimedTimes", 3);
        SaveManager::SetPersistentVariable("Tutorial", "MailboxUnlocked", true);
        // A moment long past means no wait is running, so the mailbox is ready as soon as Build
        // returns.
        SaveManager::SetPersistentVariable("Timers", "NextMailboxReward", engine::DateTime::MinValue);
        // Written last so that it replaces the count of 3 in the cases that test
        // MailboxClaimedTimes, and before Build so that the mailbox starts from it.
        SaveManager::SetPersistentVariable("User", c.variable, c.saved);
        Build();
        ASSERT_EQ(mailbox->mailboxState(), MailboxState::Ready);
        mailbox->ClaimReward();
        ExpectLog("the saved User:" + std::string(c.variable) + " is " + std::to_string(c.saved),
                  engine::LogType::Error);
        EXPECT_EQ(MailboxController::ClaimedTimes(), c.claimedAfter);
        const auto& shown = RewardWindow()->myRewards();
        ASSERT_TRUE(shown.has_value());
        // Zero coins identify a fixed letter here, because a random one does pay coins.
        EXPECT_EQ(shown->coinsReward == 0, c.fixedLetter);
        EXPECT_GE(MailboxController::DailyClaimed(), 0);
        EXPECT_GT(Wait(), 0);
    }
}

TEST_F(MailboxControllerTest, TheCountdownShowsMinutesOrHoursOfTheDay) {
    struct Case {
        TimeSpan left;
        const char* text;
    };
    // Below an hour the text is minutes and padded seconds; from an hour up it is hours and padded
    // minutes. Whole days are left out, so 1 day and 2 hours reads "2h:00m".
    for (const Case& c : std::vector<Case>{{TimeSpan(0, 59, 59), "59:59"},
                                           {TimeSpan(0, 9, 7), "9:07"},
                                           {TimeSpan(3, 2, 0), "3h:02m"},
                                           {TimeSpan(1, 2, 0, 0), "2h:00m"}})
        EXPECT_EQ(MailboxController::CountdownText(c.left), c.text);

    Build();
    mailbox->UnlockMailbox();
    mailbox->ClaimReward();  // 30 s
    Advance(TimeSpan::FromSeconds(1));
    EXPECT_EQ(mailbox->timerText->text(), "0:29");
    EXPECT_TRUE(mailbox->timerContainer->activeSelf());
}

// These probabilities make the letter hold two decorations and no gems.
TEST_F(MailboxControllerTest, BothItemsOfARandomLetterReachTheInventory) {
    data.furnitureProb = 1.0;
    data.gemsProb = 0.0;
    Build();
    mailbox->UnlockMailbox();
    CurrencyManager* wallet = CurrencyManager::Instance();
    const int32_t coins = wallet->RealCoins();
    mailbox->ClaimReward();
    NewRewardUI* window = RewardWindow();
    ASSERT_TRUE(window->myRewards().has_value());
    // A copy, because the items are still needed after the window has closed. Their IDs must
    // differ, or the same stock would be counted twice and the check for one more of each would
    // fail.
    const auto items = window->myRewards()->farmobjectRewards;
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(items[0].farmObject.get() && items[1].farmObject.get());
    ASSERT_NE(items[0].farmObject.get()->ID(), items[1].farmObject.get()->ID());
    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    std::vector<int32_t> before;
    for (const auto& item : items)
        before.push_back(inventory.GetDecorationAmount(item.farmObject.get()->ID()));

    RunFor(2.0f);
    // The window is closed twice with time in between, as the letter holds two items; both must
    // have reached the inventory afterwards.
    window->OnClickClose();
    RunFor(1.0f);
    window->OnClickClose();
    RunFor(2.0f);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(inventory.GetDecorationAmount(items[i].farmObject.get()->ID()), before[i] + 1);
    EXPECT_GE(wallet->RealCoins(), coins + 30);
    EXPECT_LT(wallet->RealCoins(), coins + 50);
}

// The save holds the moment the wait ends, not the seconds left: 10 of 30 s have passed, so 20
// remain after the restart, and 21 more end the wait.
TEST_F(MailboxControllerTest, ARestartMidWaitResumesTheCountdown) {
    Build();
    mailbox->UnlockMailbox();
    mailbox->ClaimReward();  // 30 s
    Advance(TimeSpan::FromSeconds(10));
    QuitAndRestart();
    Build();
    EXPECT_EQ(mailbox->mailboxState(), MailboxState::Waiting);
    EXPECT_NEAR(mailbox->RemainingTime(), 20.0, 0.5);
    Advance(TimeSpan::FromSeconds(21));
    EXPECT_EQ(mailbox->mailboxState(), MailboxState::Ready);
}

}  // namespace
