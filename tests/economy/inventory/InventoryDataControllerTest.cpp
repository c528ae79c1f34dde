/*
 * Checks how the player's inventory is kept, counted, saved and announced. Tests change the live
 * record through the controller, store it with Sync, and then compare the saved JSON or restart
 * the game and read the record again. Product units are held as an ordered list with counts by
 * product and by category beside it, and several tests make sure that list and counts agree.
 * Others load saves with unknown ids or unreadable members, and the last ones fix the order and
 * number of writes around product events.
 */
#include "economy/inventory/InventoryDataController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/catalogue/AssetReferencesData.h"
#include "core/records/HarvestableData.h"
#include "core/save/DamagedSaveCopies.h"
#include "core/startup/GameData.h"
#include "engine/storage/Resources.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "tests/economy/EconomyFixture.h"

namespace economy_test {
namespace {

using Category = HarvestableConstants::ProductCategory;
using DuvorOvudoreva::SaveManager;

// Looks the product up in the shared catalogue, for calls that take a definition instead of an id.
std::shared_ptr<HarvestableData> ProductById(const std::string& id) {
    return AssetReferencesData::GetHarvestableById(id);
}

// Reduces units to their ids in list order, so a test can check which units were taken and in what
// order.
std::vector<std::string> Ids(const std::vector<std::shared_ptr<HarvestableData>>& units) {
    std::vector<std::string> ids;
    for (const auto& unit : units) ids.push_back(unit->ID());
    return ids;
}

class InventoryTest : public EconomyTest {
protected:
    // Gives a reference to the live record, so edits made through it need no write-back. Tests ask
    // for it again after QuitAndRestart instead of keeping the earlier reference.
    InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }
};

// The saved text is compared as a whole, so renaming a member, reordering members or adding one
// breaks this test and changes the form of existing saves. Counts by product and category are not
// part of that text.
TEST_F(InventoryTest, FirstRunStoresTheStartingInventoryInItsExactForm) {
    InventoryDataController* controller = InventoryDataController::Instance();
    EXPECT_TRUE(controller->FinishedLoading());
    EXPECT_EQ(StoredInventory(),
              R"({"InventoryCropSeedsList":[{"_dataId":"tomato","_quantity":3}],"BoughtSeedsCount":0,)"
              R"("InventorySeedFlowersList":[],"InventorySeedTreeList":[],)"
              R"("InventoryDecorationsList":[{"_dataId":"bench","_quantity":1}],"BoughtFurnisCount":0,)"
              R"("InventoryFunctionalDecorationList":[],"InventoryProductList":["tomato","tomato","carrot"],)"
              R"("TimesHarvestedProducts":0,"TimesSoldProducts":0})");
    // Starting entries raise no badge.
    EXPECT_FALSE(InGameNotificationsManager::Instance()->ExistNotification("bench"));

    // The live record is a copy: changing it leaves the balance asset as authored.
    Inventory().AddCrops("tomato", 5);
    Inventory().TimesHarvestedProducts = 4;
    const auto balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    // The live record now has 3 + 5 = 8 tomato seeds, while the asset still gives 3.
    EXPECT_EQ(balance->DefaultInventoryCropSeedsData[0]._quantity, 3);
    // Puts both edits into the store before the restart.
    controller->Sync();

    QuitAndRestart();
    InventoryDataEntity& again = Inventory();
    EXPECT_EQ(again.GetSeedCropsAmount("tomato"), 8);
    EXPECT_EQ(again.TimesHarvestedProducts, 4);
    EXPECT_EQ(again.GetProductAmount("tomato"), 2);
    // Tomatoes and carrots are both vegetables: two and one make 3.
    EXPECT_EQ(again.GetProductAmount(Category::Vegetable), 3);
    ExpectNoErrors();
}

TEST_F(InventoryTest, EntryListsKeepTheirOrderZeroEntriesAndBadgeNewDecorationsOnce) {
    InventoryDataEntity& inventory = Inventory();
    // Takes away exactly the three starting seeds. The entry stays in the list with a count of 0,
    // which is what keeps the crop discovered.
    inventory.AddCrops("tomato", -3);
    EXPECT_EQ(inventory.GetSeedCropsAmount("tomato"), 0);
    EXPECT_TRUE(inventory.IsSeedCropDiscovered("tomato"));
    inventory.AddCrops("carrot", 2);
    ASSERT_EQ(inventory.InventoryCropSeedsList.size(), 2u);
    EXPECT_EQ(inventory.InventoryCropSeedsList[0]->DataID(), "tomato");
    // New entries go to the end, and the emptied tomato entry keeps its place in front.
    EXPECT_EQ(inventory.InventoryCropSeedsList[1]->DataID(), "carrot");
    // The definitions list shows the empty entry too.
    const auto seeds = inventory.GetSeedCropsFarmObjectData();
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_EQ(seeds[0]->ID(), "tomato");

    int badgeChecks = 0;
    // Subscribed before the first lamp is added, so the counter covers both additions.
    InGameNotificationsManager::Instance()->OnUpdateInGameNotifications += [&] { ++badgeChecks; };
    // Adding zero units still creates the entry, so the decoration becomes known and gets its
    // badge.
    inventory.AddDecoration("lamp", 0);
    EXPECT_TRUE(inventory.IsDecorationDiscovered("lamp"));
    EXPECT_TRUE(InGameNotificationsManager::Instance()->ExistNotification("lamp"));
    EXPECT_EQ(badgeChecks, 1);
    // The entry exists by now: the count rises from 0 to 3 and no further badge event is raised.
    inventory.AddDecoration("lamp", 3);
    EXPECT_EQ(inventory.GetDecorationAmount("lamp"), 3);
    EXPECT_EQ(badgeChecks, 1);
    inventory.AddFunctionalDecoration("stand-small", 1);
    // Stands are looked up here by their shared tag and not by their own id.
    EXPECT_TRUE(InGameNotificationsManager::Instance()->ExistNotificationTag("StandInventory"));
    EXPECT_EQ(inventory.GetFunctionalDecorationAmount("stand-small"), 1);
    // An id that was never added reads as 0 and stays undiscovered.
    EXPECT_EQ(inventory.GetTreesAmount("apple"), 0);
    EXPECT_FALSE(inventory.IsSeedTreeDiscoverd("apple"));
}

TEST_F(InventoryTest, ProductCountsFollowTheListByProductAndCategory) {
    InventoryDataEntity& inventory = Inventory();
    // Both ways of adding are used, by definition and by id, and must feed the same counts. The
    // list grows from the three starting units to 3 + 3 + 2 = 8.
    inventory.AddProducts(ProductById("pepper"), 3);
    inventory.AddProducts("apple", 2);
    EXPECT_EQ(inventory.GetProductAmount("pepper"), 3);
    EXPECT_EQ(inventory.GetProductAmount(Category::Spice), 3);
    EXPECT_EQ(inventory.GetProductAmount(Category::Fruit), 2);
    EXPECT_EQ(inventory.GetProductAmount(Category::Cereal), 0);
    EXPECT_EQ(inventory.GetProductAmount("never"), 0);
    EXPECT_EQ(inventory.InventoryProductList.size(), 8u);

    // Taking more than is held takes what is held: the counts stay equal to the list.
    inventory.AddProducts("pepper", -10);
    EXPECT_EQ(inventory.GetProductAmount("pepper"), 0);
    EXPECT_EQ(inventory.GetProductAmount(Category::Spice), 0);
    EXPECT_TRUE(inventory.IsProductDiscovered("pepper"));
    EXPECT_EQ(inventory.InventoryProductList.size(), 5u);
    // A product never held stays undiscovered when "removed".
    inventory.AddProducts("apple", -2);
    EXPECT_EQ(inventory.GetProductAmount(Category::Fruit), 0);

    // An id that names no product changes nothing.
    inventory.AddProducts("bench", 1);
    ExpectLog("\"bench\" is not a product", engine::LogType::Error);
    // Still the three starting units, because the two apples have been removed and "bench" was
    // turned away.
    EXPECT_EQ(inventory.InventoryProductList.size(), 3u);

    // The rebuilt caches of a fresh copy agree with the running counts.
    InventoryDataEntity copy =
        engine::JsonUtility::FromJson<InventoryDataEntity>(engine::JsonUtility::ToJson(inventory));
    // The saved form carries no counts, so the copy has to work them out from its list. They must
    // match the counts kept up to date through the additions and removals above.
    EXPECT_EQ(copy.GetProductAmount("tomato"), inventory.GetProductAmount("tomato"));
    EXPECT_EQ(copy.GetProductAmount(Category::Vegetable), 3);
}

TEST_F(InventoryTest, CategoryRemovalTakesTheOldestUnitsOrNothing) {
    InventoryDataEntity& inventory = Inventory();
    // Empties the starting list first, so that the order is known: three tomatoes followed by two
    // carrots.
    inventory.AddProducts("tomato", -2);
    inventory.AddProducts("carrot", -1);
    inventory.AddProducts("tomato", 3);
    inventory.AddProducts("carrot", 2);
    EXPECT_EQ(inventory.GetProductAmount(Category::Vegetable), 5);

    // One more than the five held. The request is refused as a whole with an empty optional, and
    // no unit is taken.
    const auto refused = inventory.RemoveCategoryProducts(Category::Vegetable, 6);
    EXPECT_FALSE(refused.has_value());
    ExpectLog("Cant remove products by category, not sufficent products", engine::LogType::Error);
    EXPECT_EQ(inventory.GetProductAmount(Category::Vegetable), 5);
    EXPECT_FALSE(inventory.RemoveCategoryProducts(Category::Cereal, 1).has_value());

    // Four from the front of the list are the three tomatoes and the older carrot, which leaves a
    // single carrot behind.
    const auto taken = inventory.RemoveCategoryProducts(Category::Vegetable, 4);
    ASSERT_TRUE(taken.has_value());
    EXPECT_THAT(Ids(*taken), ::testing::ElementsAre("tomato", "tomato", "tomato", "carrot"));
    EXPECT_EQ(inventory.GetProductAmount(Category::Vegetable), 1);
    EXPECT_EQ(inventory.GetProductAmount("carrot"), 1);
    ASSERT_EQ(inventory.InventoryProductList.size(), 1u);
    EXPECT_EQ(inventory.InventoryProductList[0].ID(), "carrot");
}

// Loading treats unknown ids in two ways. A product unit without a definition is dropped, and one
// warning gives the number dropped for that id. A seed entry is kept, because its id and count can
// be read without the definition.
TEST_F(InventoryTest, UnitsOfVanishedProductsAreDroppedAtLoadAndTheRestKept) {
    InventoryDataController::Instance()->Sync();
    // A save from a build whose catalogue still had "ghost".
    SaveManager::SetPersistentVariable(
        InventoryDataController::kCollection, InventoryDataController::kVariableName,
        engine::JsonUtility::FromJson<InventoryDataEntity>(
            R"({"InventoryCropSeedsList":[{"_dataId":"ghost-seed","_quantity":2}],)"
            R"("InventoryProductList":["tomato","ghost","carrot","ghost"],)"
            R"("TimesSoldProducts":7})"));
    QuitAndRestart();
    InventoryDataEntity& inventory = Inventory();
    ExpectLog("dropped 2 stored units of \"ghost\"", engine::LogType::Warning);
    ASSERT_EQ(inventory.InventoryProductList.size(), 2u);
    EXPECT_EQ(inventory.GetProductAmount(Category::Vegetable), 2);
    EXPECT_EQ(inventory.TimesSoldProducts, 7);
    // An unknown seed keeps its id and count; its definition is none.
    EXPECT_EQ(inventory.GetSeedCropsAmount("ghost-seed"), 2);
    // The definitions list keeps a null in the place of an unknown seed, so callers must check
    // each element before using it.
    EXPECT_EQ(inventory.GetSeedCropsFarmObjectData()[0], nullptr);
    // Writes the record back, so the dropped units are gone from the saved text too.
    InventoryDataController::Instance()->Sync();
    EXPECT_THAT(StoredInventory(), ::testing::HasSubstr(R"("InventoryProductList":["tomato","carrot"])"));
}

// One member of the saved inventory that cannot be read costs that member, not the inventory.
TEST_F(InventoryTest, AnUnreadableMemberKeepsItsDefaultAndTheRestLoads) {
    InventoryDataController::Instance()->Sync();
    // Sets the raw text of the variable, which lets the test store a word where the record expects
    // a number.
    SaveManager::GetPersistentVariableBase(InventoryDataController::kVariableId)
        ->SetValueText(
            R"({"InventoryCropSeedsList":[{"_dataId":"tomato","_quantity":4}],)"
            R"("BoughtFurnisCount":"lots","InventoryDecorationsList":[{"_dataId":"bench","_quantity":7}],)"
            R"("InventoryProductList":["carrot"],"TimesSoldProducts":9})");
    QuitAndRestart();
    InventoryDataEntity& inventory = Inventory();
    ExpectLog(R"(SNY_Inventory:InventoryDataEntity cannot be read: JsonUtility: member "BoughtFurnisCount")",
              engine::LogType::Error);
    // The decorations come after the unreadable member in the text, so this shows that reading
    // goes on past it.
    EXPECT_EQ(inventory.GetDecorationAmount("bench"), 7);
    EXPECT_EQ(inventory.GetSeedCropsAmount("tomato"), 4);
    EXPECT_EQ(inventory.GetProductAmount("carrot"), 1);
    EXPECT_EQ(inventory.TimesSoldProducts, 9);
    // The member that could not be read holds its default.
    EXPECT_EQ(inventory.BoughtFurnisCount, 0);
    // The damaged table is kept aside; what was read is what the store holds and saves.
    EXPECT_EQ(DamagedSaveCopies::List().size(), 1u);
    EXPECT_THAT(StoredInventory(),
                ::testing::HasSubstr(R"("InventoryDecorationsList":[{"_dataId":"bench","_quantity":7}])"));
    // The second start reads what the first one stored after the failure, and the good members
    // must still be there.
    QuitAndRestart();
    EXPECT_EQ(Inventory().GetDecorationAmount("bench"), 7);
}

// Records the notifications in the order they arrive. Sending a products event adds only its own
// line, Sync adds "inventory", and _sync adds nothing, so two lines remain from three calls.
TEST_F(InventoryTest, SyncStoresFirstAndThenTellsItsListeners) {
    InventoryDataController* controller = InventoryDataController::Instance();
    std::vector<std::string> order;
    controller->OnProductsUpdate += [&](FarmObjectData* changed) {
        order.push_back(std::string("products:") + (changed ? changed->ID() : "none"));
    };
    controller->OnUpdateInventoryData += [&] {
        order.push_back("inventory");
        // The store already holds the change when listeners hear of it.
        EXPECT_THAT(StoredInventory(), ::testing::HasSubstr(R"("TimesSoldProducts":1)"));
    };
    controller->MyInventoryData().TimesSoldProducts = 1;
    controller->MyInventoryData().AddProducts("tomato", -1);
    controller->SendProductsUpdateEvent(ProductById("tomato").get());
    controller->Sync();
    controller->_sync();  // stores without telling
    EXPECT_THAT(order, ::testing::ElementsAre("products:tomato", "inventory"));
}

// Every listener of a products event may ask for a Sync (each sale stand does): the event
// writes once, after its last handler, and the store holds the change before it returns, also
// when a handler raises the event again or fails.
TEST_F(InventoryTest, SyncsAskedForDuringAProductsEventAreWrittenOnceAtItsEnd) {
    InventoryDataController* controller = InventoryDataController::Instance();
    // Each write made through Sync raises this event once, so the counter stands for the number of
    // writes.
    int writes = 0;
    controller->OnUpdateInventoryData += [&] { ++writes; };
    bool nested = false, failing = false;
    // Three handlers ask for a Sync and a fourth, added after them, can raise the event again or
    // throw. By the time it acts, the requests have already been made.
    for (int i = 0; i < 3; ++i) controller->OnProductsUpdate += [&](FarmObjectData*) { controller->Sync(); };
    controller->OnProductsUpdate += [&](FarmObjectData*) {
        if (nested) {
            // Cleared before the event is raised again; otherwise the handler would call itself
            // without end.
            nested = false;
            controller->SendProductsUpdateEvent(nullptr);
        }
        if (failing) throw std::runtime_error("listener failed");
    };

    Inventory().TimesSoldProducts = 1;
    controller->SendProductsUpdateEvent(nullptr);
    // Three requests, one write.
    EXPECT_EQ(writes, 1);
    EXPECT_THAT(StoredInventory(), ::testing::HasSubstr(R"("TimesSoldProducts":1)"));

    Inventory().TimesSoldProducts = 2;
    // The inner event runs all handlers a second time, so six requests are made in total. They
    // still end in one write, which brings the counter from 1 to 2.
    nested = true;
    controller->SendProductsUpdateEvent(nullptr);
    EXPECT_EQ(writes, 2);
    EXPECT_THAT(StoredInventory(), ::testing::HasSubstr(R"("TimesSoldProducts":2)"));

    Inventory().TimesSoldProducts = 3;
    failing = true;
    // The exception reaches the caller, yet the write asked for before the throw is made. A
    // failing listener therefore does not cost the player the change.
    EXPECT_THROW(controller->SendProductsUpdateEvent(nullptr), std::runtime_error);
    EXPECT_EQ(writes, 3);
    EXPECT_THAT(StoredInventory(), ::testing::HasSubstr(R"("TimesSoldProducts":3)"));

    // Outside an event a Sync writes at once.
    Inventory().TimesSoldProducts = 4;
    // `failing` is still set, but Sync does not raise the products event, so the throwing handler
    // is not run.
    controller->Sync();
    EXPECT_EQ(writes, 4);
    EXPECT_THAT(StoredInventory(), ::testing::HasSubstr(R"("TimesSoldProducts":4)"));
}

}  // namespace
}  // namespace economy_test
