/*
 * Steps the reward window through its states and watches what reaches the wallet and the
 * inventory. A test builds a bundle, Show hands it to the window before opening it, and simulated
 * time runs until the window shows an item or has hidden. An item is credited when it comes on
 * show, the gems by the time the window has hidden, and the coins in parts afterwards. The
 * interrupting tests (a second bundle, a quit, a dead process, an early hide) require the same
 * totals as an undisturbed run. The last test uses no window and checks the shipped data files
 * against each other.
 */
#include "selling/rewards/NewRewardUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/inventory/InventoryUI.h"
#include "engine/base/Text.h"
#include "engine/storage/Addressables.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "presentation/localisation/Localization.h"
#include "tests/economy/stores/StoresFixture.h"

namespace stores_test {
namespace {

using ::testing::ElementsAre;

class NewRewardUITest : public StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        window = Window<NewRewardUI>("NewReward");
        // Stores the change and not the balance, so credits reads as the list of separate
        // payments. lastCoins has to follow each update, or the next entry would contain the
        // earlier payments again.
        CurrencyManager::Instance()->OnRealCoinsUpdate += [this] {
            const int32_t now = CurrencyManager::Instance()->RealCoins();
            credits.push_back(now - lastCoins);
            lastCoins = now;
        };
    }

    static RewardsData Bundle(int32_t coins, int32_t gems, std::vector<FarmObjectReward> items) {
        RewardsData bundle;
        bundle.coinsReward = coins;
        bundle.gemsReward = gems;
        bundle.farmobjectRewards = std::move(items);
        return bundle;
    }

    // The coin baseline is taken first, so that coins the test set up earlier do not appear as
    // part of the first credit. The bundle goes in before ShowWindow, so the window has its
    // rewards when it opens.
    void Show(RewardsData bundle) {
        lastCoins = CurrencyManager::Instance()->RealCoins();
        window->SetRewards(std::move(bundle), false);
        menus->ShowWindow("NewReward", false);
    }
    // Through the intro and the item's own intro.
    void ToLoop() {
        // A fatal assertion in a helper leaves only the helper: the test goes on after a timeout,
        // with the failure recorded.
        ASSERT_TRUE(RunUntil([&] { return window->state() == RewardUIState::LoopReward; }, 3.0f));
    }
    // Until the window has finished hiding and dropped its bundle.
    void UntilHidden() {
        ASSERT_TRUE(
            RunUntil([&] { return !menus->IsWindowShowing("NewReward") && !window->myRewards(); }, 3.0f));
    }

    NewRewardUI* window = nullptr;
    std::vector<int32_t> credits;
    int32_t lastCoins = 0;
};

// Follows two items and both currencies to the end, to pin down when each part is credited and not
// just the final sums.
TEST_F(NewRewardUITest, EachItemIsShownAndCreditedInTurnThenTheCurrenciesArePaid) {
    const int32_t carrots = Inventory().GetSeedCropsAmount("carrot");
    const int32_t gems = CurrencyManager::Instance()->RealGems();
    Show(Bundle(50, 3,
                {{RewardType::Harvestable, 2, Seed("Crops/Carrot")},
                 {RewardType::Furniture, 1, Deco("Decorations/Gazebo")}}));
    ToLoop();
    EXPECT_EQ(window->indexReward(), 0);
    EXPECT_TRUE(window->CropContainer->activeSelf());
    EXPECT_EQ(Inventory().GetSeedCropsAmount("carrot"), carrots + 2);
    // The second item is still missing while the first is on show, which proves that items are
    // credited one by one and not together when the window opens.
    EXPECT_EQ(Inventory().GetDecorationAmount("gazebo"), 0);
    EXPECT_FALSE(window->rewardTitleText->text().empty());

    window->OnClickClose();
    ToLoop();
    // The index tells that the LoopReward just reached belongs to the second item and is not the
    // first item's still running.
    EXPECT_EQ(window->indexReward(), 1);
    EXPECT_TRUE(window->FurnitureContainer->activeSelf());
    EXPECT_FALSE(window->CropContainer->activeSelf());
    EXPECT_EQ(Inventory().GetDecorationAmount("gazebo"), 1);

    window->OnClickClose();
    UntilHidden();
    EXPECT_EQ(CurrencyManager::Instance()->RealGems(), gems + 3) << "gems at once";
    RunFor(7.0f);  // the coins fly for 5.5 s
    // The 50 coins come in six parts: 50 / 6 gives 8 whole coins, five parts of 8 make 40, and the
    // last part carries the remaining 10. Rounding therefore loses nothing.
    EXPECT_THAT(credits, ElementsAre(8, 8, 8, 8, 8, 10));
    EXPECT_FALSE(window->myRewards().has_value());

    // The items were saved with the inventory.
    QuitAndRestart();
    EXPECT_EQ(Inventory().GetSeedCropsAmount("carrot"), carrots + 2);
    EXPECT_EQ(Inventory().GetDecorationAmount("gazebo"), 1);
}

// A second bundle handed over while the first is still in its intro (two purchases in quick
// succession) is paid beside it: the first is credited whole, the second shown.
TEST_F(NewRewardUITest, ASecondBundleDuringTheIntroLeavesTheFirstPaid) {
    const int32_t carrots = Inventory().GetSeedCropsAmount("carrot");
    const int32_t gems = CurrencyManager::Instance()->RealGems();
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    Show(Bundle(10, 1, {{RewardType::Harvestable, 2, Seed("Crops/Carrot")}}));
    RunFor(0.2f);
    // The test only means something if the second bundle meets the first in its intro, so the 0.2
    // s are confirmed before going on.
    ASSERT_EQ(window->state(), RewardUIState::IntroReward);
    Show(Bundle(0, 0, {{RewardType::Furniture, 1, Deco("Decorations/Gazebo")}}));
    // No frame is stepped between the second Show and these checks. The hand-over itself must pay
    // the first bundle, its coins included, without waiting for them to fly.
    EXPECT_EQ(Inventory().GetSeedCropsAmount("carrot"), carrots + 2);
    EXPECT_EQ(CurrencyManager::Instance()->RealGems(), gems + 1);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins + 10);
    ToLoop();
    EXPECT_TRUE(window->FurnitureContainer->activeSelf());
    window->OnClickClose();
    UntilHidden();
    // The time after hiding lets any late payment arrive. The totals below must not have moved
    // since the hand-over, or the first bundle would have been paid twice.
    RunFor(2.0f);
    EXPECT_EQ(Inventory().GetDecorationAmount("gazebo"), 1);
    EXPECT_EQ(Inventory().GetSeedCropsAmount("carrot"), carrots + 2);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins + 10);
    // An empty ledger means that the next start has nothing left to pay from either bundle.
    EXPECT_TRUE(PayoutLedger::Saved().owed.empty());
}

// A quit at any moment of the window (its intro, an item on show, the next item, its exit, the
// coins flying after it) leaves the whole bundle credited once, as the window run to its end does.
TEST_F(NewRewardUITest, AQuitAtAnyMomentCreditsTheWholeBundleOnce) {
    // These baselines are read once for all eight rounds. Each round must therefore end by taking
    // back exactly 2 carrots, 1 gazebo, 50 coins and 3 gems, or the sums of the next one would be
    // out.
    const int32_t carrots = Inventory().GetSeedCropsAmount("carrot");
    const int32_t gems = CurrencyManager::Instance()->RealGems();
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    // A negative value asks for the full run of 12 s, in which the window and its coins finish.
    // With 0 the loop below runs no step at all, so the quit comes straight after Show.
    for (float seconds : {-1.0f, 0.0f, 0.2f, 0.8f, 1.6f, 2.4f, 3.0f, 4.0f}) {
        SCOPED_TRACE(seconds);
        Show(Bundle(50, 3,
                    {{RewardType::Harvestable, 2, Seed("Crops/Carrot")},
                     {RewardType::Furniture, 1, Deco("Decorations/Gazebo")}}));
        // The player closes each item as soon as it may be closed.
        const float until = seconds < 0 ? 12.0f : seconds;
        // Time advances in steps of 1/60 s, so 0.2 s is about 12 steps. The state is looked at
        // before each step, which closes an item on the first step that finds it on show.
        for (float t = 0; t < until; t += 1.0f / 60.0f) {
            if (window->state() == RewardUIState::LoopReward) window->OnClickClose();
            Step();
        }
        QuitAndRestart();
        // The pointer from SetUp belongs to the run that has just ended, so the window is fetched
        // again before the next round uses it.
        window = Window<NewRewardUI>("NewReward");
        // Gives the new run a moment to credit what the quit left owing before the totals are
        // read.
        RunFor(1.0f);
        EXPECT_EQ(Inventory().GetSeedCropsAmount("carrot"), carrots + 2);
        EXPECT_EQ(Inventory().GetDecorationAmount("gazebo"), 1);
        EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins + 50);
        EXPECT_EQ(CurrencyManager::Instance()->RealGems(), gems + 3);
        EXPECT_TRUE(PayoutLedger::Saved().owed.empty());
        // The next round starts from the same wallet and inventory.
        Inventory().AddCrops("carrot", -2);
        Inventory().AddDecoration("gazebo", -1);
        InventoryDataController::Instance()->Sync();
        CurrencyManager::Instance()->UpdateCoins(-50);
        CurrencyManager::Instance()->UpdateGems(-3);
    }
}

// The process dies with the window open, after the store wrote the claim and the bundle: the next
// start credits what the window had not.
TEST_F(NewRewardUITest, AProcessThatDiesWithTheWindowOpenIsPaidAtTheNextStart) {
    const int32_t carrots = Inventory().GetSeedCropsAmount("carrot");
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    Show(Bundle(20, 0,
                {{RewardType::Harvestable, 2, Seed("Crops/Carrot")},
                 {RewardType::Furniture, 1, Deco("Decorations/Gazebo")}}));
    ToLoop();
    // The store's delayed write lands: the first item and what is still owed.
    DuvorOvudoreva::SaveManager::Serialize();
    engine::PlayerPrefs::Save();
    // Unlike QuitAndRestart in the other tests, this stands for a process that gets no orderly
    // end: the next start has to work from what the two writes above stored.
    SimulateRestart();
    AdMediation::testMode().loadSeconds = 0.1f;
    AdMediation::testMode().videoSeconds = 1.0f;
    // Nothing opens the reward window after this point, so the gazebo and the coins below have to
    // come from the start itself.
    BuildScene();
    RunFor(0.5f);
    // The first item had been credited before the restart. A total of 2 more carrots, and not 4,
    // shows that the start pays only the part still owed.
    EXPECT_EQ(Inventory().GetSeedCropsAmount("carrot"), carrots + 2);
    EXPECT_EQ(Inventory().GetDecorationAmount("gazebo"), 1);
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins + 20);
    EXPECT_TRUE(PayoutLedger::Saved().owed.empty());
}

TEST_F(NewRewardUITest, ItemsNotYetShownWhenTheWindowHidesAreStillCredited) {
    Show(Bundle(0, 0,
                {{RewardType::Harvestable, 1, Seed("Flowers/Daisy")},
                 {RewardType::Harvestable, 4, Seed("Trees/Appletree")}}));
    // This baseline is read after Show, which works because the trees are the second item and are
    // credited only later.
    const int32_t trees = Inventory().GetTreesAmount("apple_tree");
    ToLoop();
    // Hides the window while the daisy is on show, so the trees never get their own turn on
    // screen.
    menus->GoBack(0);
    UntilHidden();
    EXPECT_EQ(Inventory().GetTreesAmount("apple_tree"), trees + 4);
}

TEST_F(NewRewardUITest, PlaceAndCloseActOnlyWhileTheItemIsOnShow) {
    Show(Bundle(0, 0, {{RewardType::Furniture, 1, Deco("Decorations/Gazebo")}}));
    // Two frames are far too few to finish the intro, so both clicks below arrive too early and
    // must leave the state alone.
    RunFrames(2);
    EXPECT_EQ(window->state(), RewardUIState::IntroReward);
    window->OnClickClose();
    window->OnClickPlace();
    EXPECT_EQ(window->state(), RewardUIState::IntroReward);
    ToLoop();
    // Looked at once the item is on show, which is when the window decides about it.
    EXPECT_FALSE(window->PlaceButton->activeSelf()) << "before the first mailbox dialog";
    // Called directly although its button is hidden: the button's visibility and the handler are
    // separate, and the handler looks at the state. With a single item in the bundle, placing it
    // leads straight to the exit.
    window->OnClickPlace();
    EXPECT_EQ(window->state(), RewardUIState::ExitUI);
    window->OnClickClose();
    // The close click came after the place click and must not replace its decision, or the
    // inventory would not open after the window.
    EXPECT_EQ(window->closeType(), RewardUICloseType::ShowFurniInventory);
    UntilHidden();
    RunFor(0.5f);
    EXPECT_TRUE(menus->IsWindowShowing("Inventory"));
    EXPECT_EQ(Window<InventoryUI>("Inventory")->CurrentFilter(), InventoryFilter::Decorations);
}

TEST_F(NewRewardUITest, PlaceShowsOnceTheFirstMailboxDialogIsDoneAndOpensTheSeeds) {
    // Set before the item comes on show, since that is the moment when the button's visibility is
    // decided.
    SetStep("IsCompletedFirstMailboxDialog", true);
    Show(Bundle(0, 0, {{RewardType::Harvestable, 1, Seed("Crops/Wheat")}}));
    ToLoop();
    EXPECT_TRUE(window->PlaceButton->activeSelf());
    window->OnClickPlace();
    UntilHidden();
    RunFor(0.5f);
    // The filter follows the item: a crop seed opens the crops, where the furniture in the test
    // above opened the decorations.
    EXPECT_EQ(Window<InventoryUI>("Inventory")->CurrentFilter(), InventoryFilter::Crops);
}

TEST_F(NewRewardUITest, ALatePictureShowsWhileItsItemIsOnShowAndIsGivenBackWithTheBundle) {
    // With loads held, the window has to go through its intro without the picture. The test then
    // decides when the picture arrives.
    engine::Addressables::HoldLoads(true);
    Show(Bundle(0, 0, {{RewardType::Harvestable, 1, Seed("Crops/Carrot")}}));
    ToLoop();
    EXPECT_EQ(window->CropImage->sprite(), nullptr);
    for (const auto& key : engine::Addressables::PendingKeys()) engine::Addressables::Complete(key);
    // No frame runs after the loads complete, so the picture must be set by the completion itself
    // while the item is on show.
    EXPECT_NE(window->CropImage->sprite(), nullptr);
    window->OnClickClose();
    UntilHidden();
    EXPECT_FALSE(window->myRewards().has_value());
}

TEST_F(NewRewardUITest, ABundleWithoutItemsPaysOnlyItsCurrencies) {
    const int32_t gems = CurrencyManager::Instance()->RealGems();
    Show(Bundle(1, 2, {}));
    UntilHidden();
    RunFor(7.0f);  // the coins fly for 5.5 s
    ExpectLog("The reward bundle holds no item");
    EXPECT_EQ(CurrencyManager::Instance()->RealGems(), gems + 2);
    // One coin cannot be split into six parts, so it comes as a single credit. Parts of 0 would
    // show up in the list as extra entries.
    EXPECT_THAT(credits, ElementsAre(1));
}

TEST_F(NewRewardUITest, TitleKeysAreTakenAsWritten) {
    // The space before B has to survive: keys are compared as whole strings, and a trimmed key
    // would be a different one.
    window->CropTitleKeys({"A", " B"});
    EXPECT_THAT(window->CropTitleKeys(), ElementsAre("A", " B"));
}

// The shipped title key lists name texts that exist in both languages, and the shipped store
// configurations name items the first level unlocks.
TEST(ShippedStoreData, TitleKeysResolveAndTheFirstItemsAreUnlockedAtLevelOne) {
    const auto root = std::filesystem::path(engine::Files::AssetRoot());
    // A missing file is reported with its path and then read as an empty object, so the parser
    // does not throw on missing text and the checks that follow can still report.
    auto json = [&](const std::string& path) {
        const auto text = engine::Files::ReadAllText(root / path);
        EXPECT_TRUE(text.has_value()) << path;
        return nlohmann::json::parse(text.value_or("{}"));
    };
    // Keys and the two Values lists run in parallel: a key's position in Keys is the position of
    // its text in each language. A key at position 4 is looked up with en.at(4) and es.at(4).
    const auto index = json("Lexicana/Index.json")["Keys"];
    const auto en = json("Lexicana/language_en.json")["Values"];
    const auto es = json("Lexicana/language_es.json")["Values"];
    for (const char* file :
         {"RewardTitles/CropRewardTitleKeys.txt", "RewardTitles/FurnitureRewardTitleKeys.txt",
          "RewardTitles/ClotheRewardTitleKeys.txt"}) {
        const auto text = engine::Files::ReadAllText(root / file);
        ASSERT_TRUE(text.has_value()) << file;
        const auto keys = engine::text::Split(*text, ',');
        ASSERT_FALSE(keys.empty()) << file;
        for (const auto& key : keys) {
            const auto at = std::find(index.begin(), index.end(), key);
            ASSERT_NE(at, index.end()) << key;
            const auto i = static_cast<size_t>(at - index.begin());
            // at() throws when a language list is shorter than the index, so a missing translation
            // at the end fails the test and is not read past the end.
            EXPECT_FALSE(en.at(i).get<std::string>().empty()) << key;
            EXPECT_FALSE(es.at(i).get<std::string>().empty()) << key;
        }
    }
    const auto levels = json("FarmLevelData.json")["farmLevels"][0]["unlockablesData"];
    const auto seedStore = json("Stores/SeedStoreData.json");
    const auto furniStore = json("Stores/FurniStoreData.json");
    const auto& seeds = levels["unlockableHarvestables"];
    EXPECT_NE(std::find(seeds.begin(), seeds.end(), seedStore["firstSeed"]), seeds.end());
    const std::string firstSet = levels["unlockableSets"][0].get<std::string>();
    // The decoration is found one step further on than the seed: the level names a set, the set's
    // name gives a file path without its extension, and that file lists the decorations.
    const auto set = json(firstSet + ".json")["myDecorationList"];
    EXPECT_NE(std::find(set.begin(), set.end(), furniStore["firstDecoration"]), set.end());
    EXPECT_GE(seedStore["timeToRefreshStore"].get<int>(), 1);
    EXPECT_GE(furniStore["timeToRefreshStore"].get<int>(), 1);
}

}  // namespace
}  // namespace stores_test
