/*
 * Checks the stand entries of the seed store: what an entry shows, what a purchase costs, and what
 * it leaves in the wallet, the inventory and the analytics. Most tests make stands of their own
 * with Stand and lay them out with Section, which sorts them into one row for each category;
 * BuyStand then does the purchase. The price grows with the stands already owned, those placed on
 * the farm included, while the shown count covers only this visit. The first test uses the shipped
 * stands and the store's own section.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "selling/stands/SaleStandContainer.h"
#include "tests/economy/stores/StoreWindowsFixture.h"

namespace stores_test {
namespace {

using Category = HarvestableConstants::ProductCategory;

// Works on a copy of the shipped vegetable stand, so the changes below do not reach the loaded
// asset that others share. Fields not set here keep their shipped values.
std::shared_ptr<SaleStandData> Stand(const std::string& id, Category category, int32_t price = 100) {
    auto stand = std::make_shared<SaleStandData>(
        *engine::Resources::Load<SaleStandData>("Items/Stands/Vegetablestand"));
    stand->ID(id);
    stand->acceptedProdcuts = category;
    stand->buyPrice = price;
    return stand;
}

class SaleStandEntriesTest : public StoreWindowsTest {
protected:
    // A stand section of its own, filled with the given stands, shown as the store shows it.
    SaleStandContainer* Section(std::vector<std::shared_ptr<SaleStandData>> stands, bool unlocked = true) {
        // The stands are unlocked before the section is filled, so that the entries come up as
        // ready for sale. Passing false leaves them out of the unlocked list.
        if (unlocked) LevelUnlockableManager::Instance()->UnlockedStands(stands);
        SaleStandContainer* section = StoreWindowBuilders::BuildStandSection(menus->transform());
        // The section needs its stands first: UpdateContainers is the step that deals them out to
        // the entries.
        section->SetStandsData(stands);
        section->UpdateContainers();
        return section;
    }
    static std::string Total(const engine::services::AnalyticsRecord& record) {
        // Compares the JSON text, so the number 2 reads as 2 while a string would keep its quotes.
        // The type of the value is therefore checked too.
        return record.data.at("total_bought").dump();
    }
};

// A new farm sells the vegetable stand it starts with; the others are sold from the levels that
// give them.
TEST_F(SaleStandEntriesTest, WithTheShippedDataEachStandIsSoldFromTheLevelThatGivesIt) {
    // More than enough for the stands, so a purchase that does not happen is refused for its level
    // and not for want of coins.
    SetCoins(100000);
    Open(SeedStoreUI::kWindowId);
    SaleStandContainer* section = SeedWindow()->standsContainer.get();
    // For each stand, the level text it has to show and whether a new farm may buy it.
    const std::map<std::string, std::pair<std::string, bool>> shipped{{"stand_vegetable", {"Lv. 1", true}},
                                                                      {"stand_fruit", {"Lv. 3", false}},
                                                                      {"stand_cereal", {"Lv. 9", false}},
                                                                      {"stand_flower", {"Lv. 13", false}}};
    std::vector<std::string> listed;
    int32_t price = 0;
    for (auto* row :
         {&section->vegetableStands, &section->flowerStands, &section->fruitStands, &section->cerealStands}) {
        for (auto& entry : *row) {
            // A row can have more entries than stands. The spare ones hold no data and are passed
            // over.
            if (!entry->myStandData) continue;
            const std::string& id = entry->myStandData->ID();
            listed.push_back(id);
            ASSERT_TRUE(shipped.contains(id)) << id;
            const auto& [level, sold] = shipped.at(id);
            EXPECT_EQ(entry->levelToUnlockText->text(), level) << id;
            EXPECT_EQ(entry->lockedFrame->activeSelf(), !sold) << id;
            EXPECT_EQ(entry->blockedContainer->activeSelf(), !sold) << id;
            EXPECT_EQ(entry->coinsContainer->activeSelf(), sold) << id;
            // The price is added before the purchase, because buying a stand raises its price.
            if (sold) price += entry->myStandData->Price();
            // Called on the locked entries as well. The coin check after the loop proves that they
            // refuse.
            entry->BuyStand();
        }
    }
    std::vector<std::string> expected;
    // Collects the expected stands from the assets, so a new stand in one of the four categories
    // cannot be left out of the store unnoticed. Categories without a row are not expected.
    for (const auto& stand : AssetReferencesManager::Instance()->GetAssetsByType<SaleStandData>()) {
        const Category c = stand->acceptedProdcuts;
        if (c == Category::Vegetable || c == Category::Flower || c == Category::Fruit ||
            c == Category::Cereal)
            expected.push_back(stand->ID());
    }
    EXPECT_THAT(listed, ::testing::UnorderedElementsAreArray(expected));
    EXPECT_EQ(expected.size(), 4u);
    EXPECT_EQ(Coins(), 100000 - price) << "only the stand on sale is bought";
    EXPECT_EQ(InventoryDataController::Instance()->MyInventoryData().GetFunctionalDecorationAmount(
                  "stand_vegetable"),
              1);

    // Each seed section has a full page of bags.
    for (auto* seeds : {SeedWindow()->cropsContainer.get(), SeedWindow()->flowersContainer.get(),
                        SeedWindow()->treesContainer.get()})
        EXPECT_GE(static_cast<int32_t>(seeds->seedBags.size()), seeds->MaxBagsOnStore);
    for (auto* furniture : {FurniWindow()->fencesContainer.get(), FurniWindow()->pathsContainer.get()})
        EXPECT_GE(static_cast<int32_t>(furniture->furniButtons.size()), furniture->MaxBagsOnStore);
}

TEST_F(SaleStandEntriesTest, EachPurchaseCostsTheGrowingPriceAndCountsThisVisit) {
    SetCoins(300);
    Open(SeedStoreUI::kWindowId);  // its coin counters play the short-coins feedback
    SaleStandUI_Item* entry = Section({Stand("test_stand", Category::Vegetable)})->vegetableStands[0].get();
    EXPECT_EQ(entry->priceText->text(), "$100");
    EXPECT_TRUE(entry->coinsContainer->activeSelf());
    EXPECT_FALSE(entry->blockedContainer->activeSelf());

    entry->BuyStand();
    EXPECT_EQ(Coins(), 200);
    // Each stand owned multiplies the price by 1.75: 100, then 175, then 306.25, which is cut to
    // 306. The two purchases leave 300 - 100 - 175 = 25 coins.
    EXPECT_EQ(entry->priceText->text(), "$175");
    entry->BuyStand();
    EXPECT_EQ(Coins(), 25);
    EXPECT_EQ(Inventory().GetFunctionalDecorationAmount("test_stand"), 2);
    EXPECT_EQ(entry->currentBoughtAmount->text(), "2");
    EXPECT_TRUE(entry->selectedFrame->activeSelf());

    // One event for each purchase, and the second carries the running total of 2.
    const auto events = Events("Buy_Vegetable_Stand");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].data.at("item_id"), "test_stand");
    EXPECT_EQ(Total(events[1]), "2");

    // Too few coins for the third (306): only the feedback.
    int played = 0;
    // Counts the starts of the feedback, to show that the refused purchase is answered and does
    // not pass in silence.
    SeedStoreCoinsUI::instance()->notEnoughCoinsFeedback->Started += [&] { ++played; };
    entry->BuyStand();
    EXPECT_EQ(played, 1);
    EXPECT_EQ(Coins(), 25);

    // The next visit of the store starts the count again.
    entry->GetComponentInParent<SaleStandContainer>()->UpdateContainers();
    EXPECT_FALSE(entry->selectedFrame->activeSelf());
    EXPECT_EQ(entry->currentStandsBought, 0);
}

TEST_F(SaleStandEntriesTest, ExactlyThePriceLeavesNoCoins) {
    SetCoins(100);
    // A price equal to the balance is affordable: the purchase goes through and ends at 0, not
    // below.
    Section({Stand("test_stand", Category::Fruit)})->fruitStands[0]->BuyStand();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Inventory().GetFunctionalDecorationAmount("test_stand"), 1);
}

TEST_F(SaleStandEntriesTest, EventNamesFollowTheCategory) {
    // Only the four categories with a row in the store have an event name of their own. The rest
    // share one fallback name.
    const std::pair<Category, const char*> cases[] = {
        {Category::Vegetable, "Buy_Vegetable_Stand"}, {Category::Fruit, "Buy_Fruit_Stand"},
        {Category::Cereal, "Buy_Cereal_Stand"},       {Category::Flower, "Buy_Flower_Stand"},
        {Category::Spice, "Buy_NotFound_Stand"},      {Category::Nuts, "Buy_NotFound_Stand"},
        {Category::Tree, "Buy_NotFound_Stand"},       {Category::Other, "Buy_NotFound_Stand"},
    };
    for (const auto& [category, name] : cases)
        EXPECT_STREQ(SaleStandUI_Item::EventNameFor(category), name) << static_cast<int>(category);

    // Makes a real purchase as well, since the table alone would not show that BuyStand uses these
    // names.
    SetCoins(100);
    Section({Stand("flower_test", Category::Flower)})->flowerStands[0]->BuyStand();
    EXPECT_EQ(Events("Buy_Flower_Stand").size(), 1u);
}

TEST_F(SaleStandEntriesTest, PlacedStandsRaiseThePriceButAreNotCountedAsBought) {
    auto placed = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>();
    placed->DataId("test_stand");
    // Put straight into the farm's data, as a stand that was placed earlier and is no longer in
    // the inventory.
    FarmDataController::Instance()->MyFarmData().FunctionalDecorations_SaveData.push_back(placed);
    SetCoins(1000);
    SaleStandUI_Item* entry = Section({Stand("test_stand", Category::Cereal)})->cerealStands[0].get();
    // One stand is owned already, so the first purchase costs 100 × 1.75 = 175 and leaves 1000 -
    // 175 = 825.
    EXPECT_EQ(entry->priceText->text(), "$175");
    entry->BuyStand();
    EXPECT_EQ(Coins(), 825);
    const auto events = Events("Buy_Cereal_Stand");
    ASSERT_EQ(events.size(), 1u);
    // The event counts purchases only. The placed stand raised the price but must not make this a
    // 2.
    EXPECT_EQ(Total(events[0]), "1");
}

TEST_F(SaleStandEntriesTest, StandsBeyondACategorysEntriesAndOtherCategoriesGetNoEntry) {
    std::vector<std::shared_ptr<SaleStandData>> stands;
    // Runs one past the number of entries, so the last vegetable stand finds its row full. With
    // three entries that is veg_3, the one named in the log.
    for (int i = 0; i <= StoreWindowBuilders::kStandEntriesPerCategory; ++i)
        stands.push_back(Stand("veg_" + std::to_string(i), Category::Vegetable));
    stands.push_back(Stand("spice", Category::Spice));
    // Left locked on purpose: stands get their entries whether or not they can be bought yet.
    SaleStandContainer* section = Section(stands, false);
    for (int i = 0; i < StoreWindowBuilders::kStandEntriesPerCategory; ++i)
        EXPECT_EQ(section->vegetableStands[i]->myStandData->ID(), "veg_" + std::to_string(i));
    ExpectLog("No store entry left for stand veg_3", engine::LogType::Error);
    // Neither the surplus vegetable stand nor the spice stand may end up in the row of another
    // category.
    for (auto* row : {&section->flowerStands, &section->fruitStands, &section->cerealStands})
        for (auto& entry : *row) EXPECT_EQ(entry->myStandData, nullptr);
}

TEST_F(SaleStandEntriesTest, AfterAQuitJustAfterAPurchaseCoinsAndStandsAgree) {
    SetCoins(150);
    Section({Stand("test_stand", Category::Vegetable)})->vegetableStands[0]->BuyStand();
    // No frame runs between the purchase and the quit, so coins and stand must both be stored by
    // then. If only one were, the player would lose 100 coins or keep them along with the stand.
    QuitAndRestart();
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(Inventory().GetFunctionalDecorationAmount("test_stand"), 1);
}

}  // namespace
}  // namespace stores_test
