/*
 * Checks inventory records and items against the save store, which holds the amounts. An item only
 * knows the GUID of its variable, so changing an amount goes through the store, and unlocking,
 * counting and filtering read it back from there. Static lookups find records by type and items by
 * GUID in the loaded assets. One test replaces those assets with its own to settle which duplicate
 * wins.
 */
#include "economy/framework/InventoryRecordBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "tests/economy/framework/FrameworkFixture.h"

namespace {

using namespace framework_test;
using Corvane::Inventory::InventoryDefinitions;
using Corvane::Inventory::InventoryRecordBase;

class InventoryRecordTest : public FrameworkTest {};

// One record holding one item saved under shipped item 0's variable.
InventoryRecordBase OneItemRecord(int32_t limit) {
    // Built in memory and not registered with the static lookups. It borrows a shipped GUID
    // because only a defined variable can be stored, so SetOwned(0, ...) changes this item's
    // amount too.
    InventoryRecordBase record;
    record.inventoryType = eInventoryType::Items;
    InventoryItemBase item(
        0, "Hat", limit,
        InventoriesRecord::GetItemFromInventoryTypeAndId(eInventoryType::Items, 0)->SaveManagerId());
    item.type = eInventoryType::Items;
    record.inventoryObjects.push_back(item);
    return record;
}

TEST_F(InventoryRecordTest, AmountsUnlockAndCountForEveryLimitStartAndChange) {
    struct Case {
        int32_t limit, start, change, amount;
        bool unlocked;
        int32_t toShow;
    };
    // The limit does not cap the amount: limit 1 with +5 gives 5. An item counts as unlocked
    // whenever its amount is not zero, so −1 is unlocked as well, and only a zero amount leaves it
    // to be shown.
    const Case cases[] = {
        {1, 0, +1, 1, true, 0},  {1, 0, -1, -1, true, 0}, {1, 0, +5, 5, true, 0}, {1, 1, +1, 2, true, 0},
        {1, 1, -1, 0, false, 1}, {1, 1, +5, 6, true, 0},  {3, 0, +1, 1, true, 0}, {3, 0, -1, -1, true, 0},
        {3, 0, +5, 5, true, 0},  {3, 1, -1, 0, false, 1}, {3, 3, +1, 4, true, 0}, {3, 3, -1, 2, true, 0},
        {3, 3, +5, 8, true, 0},
    };
    for (const auto& c : cases) {
        InventoryRecordBase record = OneItemRecord(c.limit);
        InventoryItemBase& item = record.inventoryObjects[0];
        // Overwrites what the previous case left in the shared variable.
        SetOwned(0, c.start);
        // Checked before the change too, so the count is seen to follow the stored amount.
        EXPECT_EQ(record.ItemsToShowAmmount(), c.start == 0 ? 1 : 0) << c.limit << "/" << c.start;
        item.AddPersistent(c.change);
        const char* label = "limit/start/change";
        EXPECT_EQ(item.GetUnitsFromSaveManager(), c.amount) << label << c.limit << c.start << c.change;
        EXPECT_EQ(item.IsUnlocked(), c.unlocked) << label << c.limit << c.start << c.change;
        EXPECT_EQ(record.ItemsToShowAmmount(), c.toShow) << label << c.limit << c.start << c.change;
        // Limit 1 marks a unique item, listed only while it is locked. A higher limit marks a
        // consumable, listed whatever the amount.
        EXPECT_EQ(record.GetUniqueUnpurchasedItems().size(), c.limit == 1 && !c.unlocked ? 1u : 0u);
        EXPECT_EQ(record.GetConsumableItems().size(), c.limit > 1 ? 1u : 0u);
    }
}

TEST_F(InventoryRecordTest, AddingSaturatesAtTheIntRangeInsteadOfWrapping) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    const struct {
        int32_t start, change, expected;
    } cases[] = {
        {max - 1, 5, max}, {max, max, max}, {min + 1, -5, min}, {-3, min, min}, {10, -4, 6},
    };
    for (const auto& c : cases) {
        SetOwned(2, c.start);
        // The sum must be computed without overflowing: max − 1 + 5 stays at max, and −3 + min
        // stays at min.
        Item(2).AddPersistent(c.change);
        EXPECT_EQ(Owned(2), c.expected) << c.start << " + " << c.change;
    }
}

TEST_F(InventoryRecordTest, AnItemWithoutADefinedVariableReadsZeroAndWritesNothing) {
    // Its GUID belongs to no defined variable, so the addition is dropped without a log entry and
    // the amount remains 0.
    InventoryItemBase stray(9, "Stray", 1);
    stray.AddPersistent(4);
    EXPECT_EQ(stray.GetUnitsFromSaveManager(), 0);
    ExpectNoLog("Stray");
    ExpectNoLog(stray.SaveManagerId().ToString());
    // An empty GUID text reads as the all-zero GUID and keeps that text.
    stray.smidSerializable.clear();
    EXPECT_EQ(stray.SaveManagerId(), engine::Guid::Empty);
    EXPECT_EQ(stray.smidSerializable, engine::Guid::Empty.ToString());
}

TEST_F(InventoryRecordTest, AmountsSurviveARestart) {
    Item(5).AddPersistent(4);
    // The quit makes the store write what it holds, and after the restart the amount has to come
    // from storage.
    QuitAndRestart();
    EXPECT_EQ(Owned(5), 4);
    // Asked through the record this time, which must reach the same variable as the item itself.
    EXPECT_TRUE(InventoriesRecord::GetInventoryDictionary(eInventoryType::Items)->IsItemUnlocked(5));
    EXPECT_EQ(InventoriesRecord::GetInventoryDictionary(eInventoryType::Items)->ItemAmmount(5), 4);
}

TEST_F(InventoryRecordTest, NamesIdsAndRoutes) {
    InventoryItemBase apple(eInventoryType::Items, 2, "Apple", 1, "");
    EXPECT_EQ(apple.VariableCompositeName(false), "Items_2_Apple");
    apple.objectName = "Pear";
    // The name is put together on request from the current fields, so a rename shows at once.
    EXPECT_EQ(apple.VariableCompositeName(false), "Items_2_Pear");
    Corvane::Inventory::InventoryItemPersistentData level(PersistentTypeData::TypeData::Int, "level", "0");
    EXPECT_EQ(level.GetSMName(eInventoryType::Items), "Items_level");
    // The same data has two names: one for the whole inventory type, and one for a single item,
    // which includes the item's id and name.
    EXPECT_EQ(level.GetExtraVariableName(apple), "Items_2_Pear_level");
    EXPECT_EQ(InventoryDefinitions::InventoriesAssetRoute(),
              "Assets/Resources/InventoryRecord/InventoriesRecord.asset");
    EXPECT_EQ(InventoryDefinitions::GetInventoryPath("Items"),
              "Assets/Resources/InventoryRecord/Inventory_Items");

    InventoryRecordBase record;
    // An empty record answers 0, the same as a record whose highest id is 0.
    EXPECT_EQ(record.GetTopId(), 0);
    record.inventoryObjects = {InventoryItemBase(7, "a", 1), InventoryItemBase(3, "b", 1)};
    // The highest id counts, not the last position: 7 stands before 3.
    EXPECT_EQ(record.GetTopId(), 7);
    // Unknown ids are skipped, so 99 adds neither an entry nor an error.
    EXPECT_EQ(record.GetItemsByIds({3, 99}).size(), 1u);
    EXPECT_EQ(InventoriesRecord::GetLastItemIdFromInventory(eInventoryType::Items), 7);
    EXPECT_EQ(InventoriesRecord::GetLastItemIdFromInventory(eInventoryType::Inventory), 0);
}

// Two records of one type and two items of one GUID: the first loaded wins, and the maps are not
// rebuilt by a later load.
TEST_F(InventoryRecordTest, TheFirstRecordOfATypeAndTheFirstItemOfAGuidWin) {
    engine::testing::AssetFolder assets;
    assets.Use(std::filesystem::path(dataDir()) / "assets");
    const char* guid = "11111111-2222-3333-4444-555555555555";
    // The two records differ only in the object name, so the name tells which one a lookup
    // returned. Type number 3 is read as Items.
    auto record = [&](const char* name) {
        return std::string(
                   R"({"$type": "InventoryRecordBase", "inventoryType": 3, "inventoryObjects": [{"id": 1, "objectName": ")") +
               name + R"(", "smidSerializable": ")" + guid + R"("}]})";
    };
    assets.Write("InventoryRecord/A.json", record("First"));
    assets.Write("InventoryRecord/B.json", record("Second"));
    // Drops what was already loaded, so the next lookup reads the files written above.
    engine::Resources::ResetForTests();
    EXPECT_EQ(InventoriesRecord::GetInventoryDictionary(eInventoryType::Items)->GetItemById(1)->objectName,
              "First");
    EXPECT_EQ(InventoriesRecord::GetItemFromGUID(engine::Guid(guid))->objectName, "First");
    // Both records stay in the list. Only the lookups by type and by GUID are limited to the
    // first.
    EXPECT_EQ(InventoriesRecord::GetInventoryList()->size(), 2u);
    EXPECT_EQ(InventoriesRecord::GetAllInventoryNames(), (std::vector<std::string>{"A", "B"}));
    // No record of this type exists in the replaced assets, and the lookup answers null instead of
    // failing.
    EXPECT_EQ(InventoriesRecord::GetInventoryDictionary(eInventoryType::Currency), nullptr);
    // Duplicates are accepted without logging an error.
    ExpectNoErrors();
    assets.Restore();
}

}  // namespace
