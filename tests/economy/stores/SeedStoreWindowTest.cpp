/*
 * Exercises the seed store window through its container and bag objects, calling their methods
 * directly instead of simulating clicks. A test sets the unlock lists first, opens the window and
 * then reads texts, active flags, coins, inventory and logged events. The order matters, because
 * the window reads the lists when it first shows. The tests cover paging, locked seeds, purchases,
 * the free seed from a video, the sliding character and the feature badge.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/economy/stores/StoreWindowsFixture.h"

namespace stores_test {
namespace {

class SeedStoreWindowTest : public StoreWindowsTest {
protected:
    // The level's seeds, set before the window first shows (it reads them then).
    void Seeds(std::vector<std::shared_ptr<HarvestableData>> unlocked,
               std::vector<std::shared_ptr<HarvestableData>> locked = {}) {
        // Both lists are replaced on each call, so Seeds({}) leaves the level with no seeds at
        // all, not with the fixture's default six.
        LevelUnlockableManager::Instance()->UnlockedHarvestables(std::move(unlocked));
        LevelUnlockableManager::Instance()->LockedHarvestables(std::move(locked));
    }
    SeedStoreContainer* Crops() { return SeedWindow()->cropsContainer.get(); }
    // The index is a position on the page being shown, not in the whole seed list. An index beyond
    // the bags throws from at().
    SeedBagUI* Bag(SeedStoreContainer* section, int i) { return section->seedBags.at(i).get(); }
    int ActiveBags(SeedStoreContainer* section) {
        int n = 0;
        for (auto& bag : section->seedBags) n += bag->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    // Every filler is a copy of the wheat seed, so all of them land in the crops section and can
    // fill its pages. The ids filler_0, filler_1 and so on tell which list position a bag shows.
    static std::vector<std::shared_ptr<HarvestableData>> Fillers(int count) {
        std::vector<std::shared_ptr<HarvestableData>> out;
        for (int i = 0; i < count; ++i) out.push_back(SeedCopy("Crops/Wheat", "filler_" + std::to_string(i)));
        return out;
    }
};

TEST_F(SeedStoreWindowTest, ThirtySeedsMakeThreePagesThatWrapAndAReopenedStoreShowsTheFirstPage) {
    Seeds(Fillers(30));
    Open(SeedStoreUI::kWindowId);
    // A page has 12 bags, so 30 seeds need 12 + 12 + 6, which is three pages.
    EXPECT_EQ(Crops()->maxPagesText->text(), "3");
    EXPECT_EQ(Crops()->currentPageText->text(), "1");
    EXPECT_EQ(ActiveBags(Crops()), 12);

    Crops()->PreviousPage();  // from the first page to the last
    EXPECT_EQ(Crops()->currentPageText->text(), "3");
    EXPECT_EQ(ActiveBags(Crops()), 6);
    // The third page starts after two full ones, at list index 2 * 12 = 24, and its remaining six
    // bags are switched off.
    EXPECT_EQ(Bag(Crops(), 0)->cropID, "filler_24");
    Crops()->NextPage();  // from the last page to the first
    EXPECT_EQ(Crops()->currentPageText->text(), "1");
    EXPECT_EQ(Bag(Crops(), 0)->cropID, "filler_0");

    // The store is left on page two, so that showing page one after reopening proves a reset and
    // not just an unchanged page.
    Crops()->NextPage();
    Close();
    Open(SeedStoreUI::kWindowId);
    EXPECT_EQ(Crops()->currentPageText->text(), "1");
    EXPECT_EQ(Bag(Crops(), 0)->cropID, "filler_0");
}

TEST_F(SeedStoreWindowTest, SectionsTakeTheirKindUnlockedFirstAndAnEmptySectionIgnoresItsArrows) {
    // Carrot is unlocked and wheat locked; both are crops, so they share a section with the
    // unlocked one first, while daisy goes to the flowers.
    Seeds({Seed("Crops/Carrot"), Seed("Flowers/Daisy")}, {Seed("Crops/Wheat")});
    Open(SeedStoreUI::kWindowId);
    EXPECT_EQ(Bag(Crops(), 0)->cropID, "carrot");
    EXPECT_EQ(Bag(Crops(), 1)->cropID, "wheat");
    EXPECT_EQ(Bag(SeedWindow()->flowersContainer.get(), 0)->cropID, "daisy");

    SeedStoreContainer* trees = SeedWindow()->treesContainer.get();
    // With no trees the page count is 0 but the current page still reads 1. Both arrows must leave
    // the index at 0, since wrapping over zero pages has no valid target.
    EXPECT_EQ(trees->maxPagesText->text(), "0");
    trees->PreviousPage();
    trees->NextPage();
    EXPECT_EQ(trees->currentPageIndex, 0);
    EXPECT_EQ(trees->currentPageText->text(), "1");
    EXPECT_EQ(ActiveBags(trees), 0);
}

TEST_F(SeedStoreWindowTest, ASeedUnlockedAtALaterLevelIsLockedAndCannotBeBought) {
    // A seed of the catalogue, so only its lock keeps it from being bought: the level table
    // unlocks it at level 9.
    const std::shared_ptr<HarvestableData> tree = Seed("Trees/Cherrytree");
    ASSERT_NE(AssetReferencesManager::Instance()->GetAssetReference(tree->ID()), nullptr);
    FarmLevelObject row;
    row.level = 9;
    row.unlockablesData.unlockableHarvestables.emplace_back(tree);
    // The lists are emptied before the level row is applied. In the other order this call would
    // replace the locked list and the tree would not be in the window.
    Seeds({});
    LevelUnlockableManager::Instance()->SetLockedLevelItems(row);
    // Far more coins than needed, so a shortage of money cannot be what stops the purchase.
    SetCoins(1000);
    const int32_t owned = Inventory().GetTreesAmount(tree->ID());
    Open(SeedStoreUI::kWindowId);
    SeedBagUI* bag = Bag(SeedWindow()->treesContainer.get(), 0);
    ASSERT_EQ(bag->cropID, tree->ID());
    EXPECT_EQ(bag->levelToUnlockText->text(), "Lv.9");
    EXPECT_FALSE(bag->coinsContainer->activeSelf());
    EXPECT_FALSE(bag->informationButton->activeSelf());
    EXPECT_TRUE(bag->lockImage->activeSelf());
    EXPECT_FALSE(bag->buyButton->interactable());

    // The call goes past the disabled button, so the refusal has to come from BuySeed itself.
    bag->BuySeed();
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(Inventory().GetTreesAmount(tree->ID()), owned);
    EXPECT_TRUE(Events("Buy_Seed").empty());
}

TEST_F(SeedStoreWindowTest, TooFewCoinsOnlyPlaysTheFeedback) {
    // With a price of 10, the 9 coins set below are exactly one short.
    Seed("Crops/Carrot")->buyPrice = 10;
    Seeds({Seed("Crops/Carrot")});
    SetCoins(9);
    const int32_t owned = Inventory().GetSeedCropsAmount("carrot");
    Open(SeedStoreUI::kWindowId);
    int played = 0;
    SeedStoreCoinsUI::instance()->notEnoughCoinsFeedback->Started += [&] { ++played; };

    Bag(Crops(), 0)->BuySeed();
    EXPECT_EQ(played, 1);
    EXPECT_EQ(Coins(), 9);
    EXPECT_EQ(Inventory().GetSeedCropsAmount("carrot"), owned);
    EXPECT_TRUE(Events("Buy_Seed").empty());
    EXPECT_FALSE(Bag(Crops(), 0)->selectedFrame->activeSelf());
}

TEST_F(SeedStoreWindowTest, BoughtCountsSurviveAPageTurnAndClearWhenTheStoreHides) {
    // Carrot in front of 12 fillers makes 13 seeds, one more than a page holds, so there is a
    // second page to turn to. Carrot takes bag 0 of the first page.
    auto seeds = Fillers(12);
    seeds.insert(seeds.begin(), Seed("Crops/Carrot"));
    Seeds(seeds);
    SetCoins(100);
    const int32_t owned = Inventory().GetSeedCropsAmount("carrot");
    Open(SeedStoreUI::kWindowId);
    // This pointer stays on the same bag object throughout. Turning a page gives the bag another
    // cropID, so the bought count has to be kept per seed to come back with carrot.
    SeedBagUI* carrot = Bag(Crops(), 0);
    carrot->BuySeed();
    carrot->BuySeed();
    // Two purchases take 10 of the 100 coins, 5 for each seed.
    EXPECT_EQ(Coins(), 90);
    EXPECT_EQ(carrot->currentBoughtAmount->text(), "2");
    // The owned count follows the purchases at once.
    EXPECT_EQ(carrot->currentAmountText->text(), std::to_string(owned + 2));
    EXPECT_TRUE(carrot->amountParentObject->activeSelf());

    Crops()->NextPage();
    EXPECT_NE(carrot->cropID, "carrot");
    Crops()->PreviousPage();
    EXPECT_EQ(carrot->cropID, "carrot");
    EXPECT_TRUE(carrot->selectedFrame->activeSelf());
    EXPECT_EQ(carrot->currentBoughtAmount->text(), "2");

    Close();
    Open(SeedStoreUI::kWindowId);
    EXPECT_FALSE(carrot->selectedFrame->activeSelf());
    EXPECT_EQ(carrot->currentSeedsBought, 0);
    // Each purchase logs its own event, and hiding or reopening the store adds none.
    EXPECT_EQ(Events("Buy_Seed").size(), 2u);
}

TEST_F(SeedStoreWindowTest, ACompletedVideoGivesThreeSavedSeedsAndAFailedOneNothing) {
    // Daisy is the only unlocked seed, so the random gift has a known result.
    Seeds({Seed("Flowers/Daisy")});
    Open(SeedStoreUI::kWindowId);
    ASSERT_TRUE(SeedWindow()->randomSeedAdButton->activeSelf());
    const int32_t coins = Coins();
    const int32_t owned = Inventory().GetFlowersAmount("daisy");

    SeedWindow()->GetRandomSeedByAD();
    FinishVideo();
    EXPECT_EQ(Inventory().GetFlowersAmount("daisy"), owned + 3);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(SeedWindow()->randomSeedAdButton->activeSelf());
    EXPECT_THAT(DuvorOvudoreva::SaveManager::GetPersistentVariableBase("SNY_Inventory", "InventoryDataEntity")
                    ->Value(),
                ::testing::HasSubstr("daisy"));

    // From here videos end without a reward. The button is already hidden, so the method is called
    // directly to start the second video.
    AdMediation::testMode().closeWithoutReward = true;
    SeedWindow()->GetRandomSeedByAD();
    FinishVideo();
    RunFor(5.0f);  // no reward comes: nothing is given
    EXPECT_EQ(Inventory().GetFlowersAmount("daisy"), owned + 3);
}

TEST_F(SeedStoreWindowTest, WithNoUnlockedSeedTheFreeSeedGivesNothing) {
    Seeds({});
    Open(SeedStoreUI::kWindowId);
    // The whole saved inventory text is compared, so a change to any kind of seed would show, not
    // just to one expected id.
    const std::string before =
        DuvorOvudoreva::SaveManager::GetPersistentVariableBase("SNY_Inventory", "InventoryDataEntity")
            ->Value();
    SeedWindow()->AddRandomSeed();
    ExpectLog("No unlocked seed to give");
    EXPECT_EQ(DuvorOvudoreva::SaveManager::GetPersistentVariableBase("SNY_Inventory", "InventoryDataEntity")
                  ->Value(),
              before);
}

TEST_F(SeedStoreWindowTest, TheStoreCharacterSlidesInAfterHalfASecondAndLeavesTwoSecondsLater) {
    Seeds({Seed("Crops/Carrot")});
    CharacterInStoreUI* character = SeedWindow()->characterInUI.get();
    // The resting position has to be read before the window shows, while the character has not yet
    // moved.
    const engine::Vector2 home =
        engine::ui::RectTransform::Ensure(character->gameObject())->anchoredPosition();
    const engine::Vector2 target{character->targetPosition.x, character->targetPosition.y};
    // Open() is not used, because it runs a full second and would skip past the half second wait
    // checked first.
    menus->ShowWindow(SeedStoreUI::kWindowId, false);
    auto at = [&] { return character->myCharacterRect()->anchoredPosition(); };
    RunFor(0.45f);
    EXPECT_EQ(at(), home);
    RunFor(0.6f);  // 1.05 s: arrived
    EXPECT_EQ(at(), target);
    RunFor(1.9f);  // 2.95 s: still there
    EXPECT_EQ(at(), target);
    RunFor(0.7f);  // 3.65 s: back
    EXPECT_EQ(at(), home);
}

TEST_F(SeedStoreWindowTest, OpeningTheStoreClearsItsFeatureBadge) {
    const std::string feature = engine::Resources::Load<FeatureData>("Items/Features/SeedStore")->ID();
    // The badge is created and confirmed first; otherwise its absence after opening would prove
    // nothing.
    InGameNotificationsManager::Instance()->CreateNotification(feature,
                                                               std::string(InGameNotificationTags::FEATURE));
    ASSERT_TRUE(InGameNotificationsManager::Instance()->ExistNotification(feature));
    Open(SeedStoreUI::kWindowId);
    EXPECT_FALSE(InGameNotificationsManager::Instance()->ExistNotification(feature));
}

}  // namespace
}  // namespace stores_test
