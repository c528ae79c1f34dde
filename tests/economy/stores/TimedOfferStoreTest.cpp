/*
 * Checks the timed seed and furniture stores at the manager level: how a stock is drawn and saved,
 * when the countdown replaces it, how a video or gems refresh it early, and what a purchase
 * charges. Time is controlled from two sides. SetDeviceClock moves the clock that reload times are
 * compared with, while RunFor lets the polls and windows run, so a countdown test sets the clock
 * first and then runs long enough for a poll. Expectations are read from the managers, the saved
 * text, the store pages and the event log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "economy/stores/MainStoreContainers.h"
#include "economy/stores/RefreshConfirmationUI.h"
#include "economy/stores/StoreRewardsCalculator.h"
#include "engine/base/DateTime.h"
#include "engine/base/JsonUtility.h"
#include "tests/economy/stores/StoresFixture.h"

namespace stores_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Takes the ids by value, because sorting brings equal ones side by side and the caller's order
// must stay as drawn.
bool Distinct(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// The record as the save store's writer of plain records puts it, key by key.
std::string ExpectedJson(const SeedStoreSaveData& store) {
    std::string ids;
    // The comma goes in front of every id but the first: carrot and wheat give "carrot","wheat",
    // and an empty list gives []. Ids are written without escaping, which suits the plain ones
    // used here.
    for (const auto& id : store.storeItemIds) ids += (ids.empty() ? "\"" : ",\"") + id + "\"";
    return R"({"freeItemId":")" + store.freeItemId + R"(","claimedFreeItem":)" +
           (store.claimedFreeItem ? "true" : "false") + R"(,"storeItemIds":[)" + ids + "]}";
}

TEST_F(StoresTest, RefreshDrawsTheStockFromTheUnlockedSeeds) {
    struct Case {
        const char* name;
        std::vector<std::string> unlocked;  // shipped item paths
        bool boughtFirstSeed;
        size_t stock;
        bool hasFree;
    };
    const std::vector<std::string> six{"Crops/Carrot",    "Crops/Wheat",   "Flowers/Daisy",
                                       "Trees/Appletree", "Crops/Lettuce", "Crops/Potato"};
    // The free seed is drawn apart from the stock. Three unlocked seeds after the first purchase
    // therefore give a stock of two and one free, and carrot alone before it fills the stock and
    // leaves none.
    const Case cases[] = {
        {"six unlocked, first seed not bought: the first seed and three drawn", six, false, 4, true},
        {"six unlocked after the first purchase: four drawn", six, true, 4, true},
        {"three unlocked after the first purchase",
         {"Crops/Carrot", "Crops/Wheat", "Flowers/Daisy"},
         true,
         2,
         true},
        {"only the first seed: offered, nothing to give free", {"Crops/Carrot"}, false, 1, false},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<HarvestableData>> pool;
        for (const auto& path : c.unlocked) pool.push_back(Seed(path));
        LevelUnlockableManager::Instance()->UnlockedHarvestables(pool);
        SunnyAcreTutorial::SetHasBoughtFirstSeed(c.boughtFirstSeed);
        // Messages from building the scene or from an earlier case must not satisfy the log check
        // below.
        ClearLog();
        seeds->RefreshStoreItems();

        const SeedStoreSaveData& store = seeds->CurrentStore();
        ASSERT_EQ(store.storeItemIds.size(), c.stock) << c.name;
        // Until the first seed has been bought, carrot holds the front place whatever the draw
        // gives.
        if (!c.boughtFirstSeed) {
            EXPECT_EQ(store.storeItemIds.front(), "carrot") << c.name;
        }
        EXPECT_TRUE(Distinct(store.storeItemIds)) << c.name;
        EXPECT_EQ(!store.freeItemId.empty(), c.hasFree) << c.name;
        if (c.hasFree) {
            EXPECT_THAT(store.storeItemIds, Not(Contains(store.freeItemId))) << c.name;
        }
        // Running out of seeds for the free offer is reported in the log, and the expected message
        // is accounted for here.
        if (!c.hasFree) ExpectLog("drew no items");
        EXPECT_FALSE(store.claimedFreeItem) << c.name;
        // The saved text is compared with the record in memory, so a refresh that is not written
        // at once would fail.
        EXPECT_EQ(StoredSeedStore(), ExpectedJson(store)) << c.name;
        // The draw works on a copy: the unlock list keeps the first seed.
        ASSERT_EQ(LevelUnlockableManager::Instance()->UnlockedHarvestables().size(), c.unlocked.size())
            << c.name;
        EXPECT_EQ(LevelUnlockableManager::Instance()->UnlockedHarvestables().front()->ID(), "carrot")
            << c.name;
    }
}

TEST_F(StoresTest, AnEmptyDrawLeavesARecordThatReadsBack) {
    // Even with nothing unlocked the stock offers carrot, because the first seed has not been
    // bought yet; only the free id is empty.
    LevelUnlockableManager::Instance()->UnlockedHarvestables({});
    seeds->RefreshStoreItems();
    const auto saved = seeds->savedStoreData();
    EXPECT_EQ(saved.freeItemId, "");
    EXPECT_THAT(saved.storeItemIds, ElementsAre("carrot"));
    // The page offers no free seed for it.
    auto* page = engine::FindObjectOfType<MainStoreCropsContainer>(true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->freeCrop, nullptr);
    EXPECT_FALSE(page->freeCropButton->interactable());
}

TEST_F(StoresTest, ASeedOfWeightZeroIsNeverDrawn) {
    auto never = Seed("Crops/Lettuce");
    never->kxtProbability(0.0);
    std::vector<std::shared_ptr<HarvestableData>> pool{Seed("Crops/Wheat"), never, Seed("Crops/Potato"),
                                                       Seed("Flowers/Daisy")};
    // The draw is random, so it is repeated 40 times to make a wrongly drawn zero weight likely to
    // show. Four ids are asked for, but only three of the four seeds have weight, so three come
    // back.
    for (int i = 0; i < 40; ++i) {
        const auto ids = SeedStoreRewardsCalculator::GetStoreRewards(4, pool);
        EXPECT_EQ(ids.size(), 3u);
        EXPECT_THAT(ids, Not(Contains("lettuce")));
    }
}

// ---- the countdown ----

class StoreCountdownTest : public StoresTest {
protected:
    // All countdown times fall on one fixed local day, so a test gives only the time of day it
    // cares about.
    static DateTime At(int h, int m, int s, int ms) {
        return DateTime(2026, 6, 15, h, m, s, ms, DateTimeKind::Local);
    }
};

TEST_F(StoreCountdownTest, PollsCountWholeSecondsAndTheFirstPollAtTheReloadRefreshes) {
    std::vector<int32_t> told;
    seeds->TimerUpdate += [&](int32_t left) { told.push_back(left); };
    seeds->CropsStoreReload(At(12, 0, 0, 0));
    // 1.15 s remain until the reload at 12:00:00, and the countdown reports whole seconds rounded
    // down, so 1.
    SetDeviceClock(At(11, 59, 58, 850), engine::TimeSpan::Zero);
    seeds->Initialize();  // registers the poll again and reports at once
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 1);
    const auto before = seeds->CurrentStore().storeItemIds;

    // Only 0.05 s remain, which already reads as 0. The stock must still be the old one, since the
    // refresh depends on reaching the reload time and not on the shown number.
    SetDeviceClock(At(11, 59, 59, 950), engine::TimeSpan::Zero);
    // Long enough for a poll to run. The device clock stays where the test put it, so running the
    // game does not itself reach the reload time.
    RunFor(0.55f);
    EXPECT_EQ(told.back(), 0);
    EXPECT_EQ(seeds->CurrentStore().storeItemIds, before);

    int refreshed = 0;
    seeds->StoreUpdate += [&] { ++refreshed; };
    // Exactly the reload time counts as reached, and the next reload is counted from there.
    SetDeviceClock(At(12, 0, 0, 0), engine::TimeSpan::Zero);
    RunFor(0.55f);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(seeds->CropsStoreReload(), At(12, 0, 0, 0).AddSeconds(seeds->storeData->timeToRefreshStore));
    EXPECT_EQ(told.back(), seeds->storeData->timeToRefreshStore);
    // No listener may be told a negative time, not even on the poll that passes the reload.
    EXPECT_TRUE(std::all_of(told.begin(), told.end(), [](int32_t t) { return t >= 0; }));
}

TEST_F(StoreCountdownTest, ARefreshTimeUnderASecondCountsAsOne) {
    seeds->storeData->timeToRefreshStore = 0;
    int refreshed = 0;
    seeds->StoreUpdate += [&] { ++refreshed; };
    // A reload time far in the past makes the next poll refresh at once.
    seeds->CropsStoreReload(DateTime::MinValue);
    RunFor(0.6f);
    // One refresh at the passed reload time, then a second of countdown; not one per poll.
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(seeds->CropsStoreReload(), NTimeManager::CurrentTime().AddSeconds(1));
    // One second on, the countdown of a single second has run out, which brings the second
    // refresh.
    SetDeviceClock(engine::SystemClock::Now().AddSeconds(1), engine::TimeSpan::Zero);
    RunFor(0.55f);
    EXPECT_EQ(refreshed, 2);
}

TEST_F(StoreCountdownTest, RestartsKeepTheStockAndItsClaimUntilTheReloadTime) {
    // Copied by value, because the manager and its record are replaced by the restart below.
    const auto stock = seeds->CurrentStore();
    // A free seed has to exist before it can be claimed, or the claim would show nothing.
    ASSERT_FALSE(stock.freeItemId.empty());
    seeds->SaveClaimFreeCrop();
    const DateTime reload = seeds->CropsStoreReload();
    ASSERT_GT(reload, NTimeManager::CurrentTime());

    QuitAndRestart();
    EXPECT_EQ(seeds->CurrentStore().storeItemIds, stock.storeItemIds);
    EXPECT_EQ(seeds->CurrentStore().freeItemId, stock.freeItemId);
    EXPECT_TRUE(seeds->CurrentStore().claimedFreeItem);
    auto* page = engine::FindObjectOfType<MainStoreCropsContainer>(true);
    EXPECT_FALSE(page->freeCropButton->interactable());
    EXPECT_TRUE(page->claimedFreeCropButton->activeSelf());

    // Closed past the reload time: a new stock at once, counted from that moment.
    SetDeviceClock(reload.AddSeconds(30), engine::TimeSpan::Zero);
    QuitAndRestart();
    EXPECT_FALSE(seeds->CurrentStore().claimedFreeItem);
    EXPECT_EQ(seeds->CropsStoreReload(),
              reload.AddSeconds(30).AddSeconds(seeds->storeData->timeToRefreshStore));
}

TEST_F(StoreCountdownTest, TheFurnitureStoreWaitsForTheGameToLoad) {
    // The gate is set after the restart and before the new scene is built, because the stores ask
    // it when they start.
    SimulateRestart();
    bool loaded = false;
    // Holds the action the gate is given, so the test itself decides when loading ends.
    engine::Delegate<void()> pending;
    GameLoadingGate::FinishedLoading = [&] { return loaded; };
    GameLoadingGate::OnFinishLoading = [&](engine::Delegate<void()> action) { pending = action; };
    BuildScene();
    EXPECT_FALSE(furni->FinishedLoading());
    EXPECT_FALSE(seeds->FinishedLoading());
    // The flag changes before the stored action runs, so code that asks the gate again during the
    // action sees a loaded game.
    loaded = true;
    pending();
    EXPECT_TRUE(furni->FinishedLoading());
    EXPECT_EQ(furni->StoreFurnitureIds().front(), "garden_bench");
}

// ---- refresh by video and by gems ----

class StoreRefreshTest : public StoresTest {
protected:
    RefreshConfirmationUI* Confirm() { return Window<RefreshConfirmationUI>("RefreshConfirmation"); }
    MainStoreCropsContainer* SeedPage() { return engine::FindObjectOfType<MainStoreCropsContainer>(true); }
    MainStoreFurniContainer* FurniPage() { return engine::FindObjectOfType<MainStoreFurniContainer>(true); }
    void OpenRefresh(bool furniture) {
        RunFor(0.2f);  // the videos have loaded
        // The page's own refresh only opens the confirmation window; the refresh itself follows
        // when a test picks video or gems there.
        furniture ? FurniPage()->RefreshStore() : SeedPage()->RefreshStore();
        RunFor(0.6f);
    }
};

TEST_F(StoreRefreshTest, AVideoRefreshOfSeedsKeepsTheReloadTimeOneOfFurnitureRestartsIt) {
    const DateTime seedReload = seeds->CropsStoreReload();
    // Moving the clock by 100 s separates the two outcomes: a restarted seed countdown would end
    // later than the reload time noted above.
    SetDeviceClock(engine::SystemClock::Now().AddSeconds(100), engine::TimeSpan::Zero);
    OpenRefresh(false);
    int seedRefreshes = 0;
    seeds->StoreUpdate += [&] { ++seedRefreshes; };
    Confirm()->RefreshByAD();
    FinishVideo();
    EXPECT_EQ(seedRefreshes, 1);
    EXPECT_EQ(seeds->CropsStoreReload(), seedReload);

    OpenRefresh(true);
    Confirm()->RefreshByAD();
    FinishVideo();
    // The furniture countdown starts over from the present clock after the video, unlike the
    // seeds' one.
    EXPECT_EQ(furni->FurnitureStoreReload(),
              NTimeManager::CurrentTime().AddSeconds(furni->furniStoreData->timeToRefreshStore));
    EXPECT_GT(furni->FurnitureStoreReload(), seedReload);
}

TEST_F(StoreRefreshTest, GemsRefreshWithoutAVideoAndAreTakenOnlyWhenTheyCover) {
    struct Case {
        const char* name;
        int32_t gems;
        bool furniture;
        bool refreshed;
    };
    // The cases share one scene and run in order, with the gems set anew for each. A refresh costs
    // 5, so 4 is the largest amount that does not cover it and 5 leaves 0.
    const Case cases[] = {
        {"4 gems: the gem button is off and nothing is taken", 4, false, false},
        {"5 gems refresh the seeds", 5, false, true},
        {"5 gems refresh the furniture with a new countdown", 5, true, true},
    };
    for (const auto& c : cases) {
        SetGems(c.gems);
        OpenRefresh(c.furniture);
        EXPECT_EQ(Confirm()->gemsButton->interactable(), c.gems >= 5) << c.name;
        int refreshes = 0;
        // One named delegate listens to both stores, so a refresh of the wrong store as well would
        // count as 2. Keeping it in a variable lets the same delegate be removed below.
        const engine::Delegate<void()> count = [&] { ++refreshes; };
        seeds->StoreUpdate += count;
        furni->StoreUpdate += count;
        const DateTime seedReload = seeds->CropsStoreReload();
        // Ten seconds pass so that a kept reload time and a restarted one cannot be equal by
        // chance.
        SetDeviceClock(engine::SystemClock::Now().AddSeconds(10), engine::TimeSpan::Zero);
        // Called even when the gem button is off, so the method has to check the amount by itself.
        Confirm()->RefreshByGems();
        EXPECT_FALSE(AdMediation::playing()) << c.name;
        RunFor(0.5f);
        EXPECT_EQ(refreshes, c.refreshed ? 1 : 0) << c.name;
        EXPECT_EQ(CurrencyManager::Instance()->RealGems(), c.refreshed ? 0 : c.gems) << c.name;
        if (c.refreshed && !c.furniture) {
            EXPECT_EQ(seeds->CropsStoreReload(), seedReload) << c.name;
        }
        if (c.refreshed && c.furniture) {
            EXPECT_EQ(furni->FurnitureStoreReload(),
                      NTimeManager::CurrentTime().AddSeconds(furni->furniStoreData->timeToRefreshStore))
                << c.name;
        }
        // The delegate refers to this round's counter, so it must be removed before the counter
        // goes out of scope.
        seeds->StoreUpdate -= count;
        furni->StoreUpdate -= count;
        // The refused case can leave the window open, which would get in the way of the next
        // OpenRefresh.
        if (menus->IsWindowShowing("RefreshConfirmation")) menus->GoBack(0);
        RunFor(0.5f);
    }
}

// ---- purchases ----

TEST_F(StoresTest, BuyingSeedsLooksTheSeedUpBeforeCharging) {
    SetCoins(100);
    const int32_t held = Inventory().GetFlowersAmount("daisy");
    // The 50 is the price of the whole purchase, not of one seed: 100 coins become 50 while five
    // daisies are added.
    seeds->BuySeedStoreObject("daisy", 5, 50, "coins");
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 50);
    EXPECT_EQ(Inventory().GetFlowersAmount("daisy"), held + 5);
    EXPECT_EQ(Inventory().BoughtSeedsCount, 5);
    EXPECT_TRUE(SunnyAcreTutorial::HasBoughtFirstSeed());
    const auto sent = Events("Buy_Seed");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data["total_bought"], 5);
    EXPECT_EQ(sent[0].data["method"], "coins");

    // The 50 coins left would cover this price, so only the failed lookup can stop it, and neither
    // coins nor the bought count may change.
    seeds->BuySeedStoreObject("no_such_seed", 5, 50, "coins");
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), 50);
    EXPECT_EQ(Inventory().BoughtSeedsCount, 5);
    ExpectLog("nothing was bought");
}

}  // namespace
}  // namespace stores_test
