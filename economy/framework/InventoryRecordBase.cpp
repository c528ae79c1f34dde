/*
 * Answers queries on the items of one record and keeps a registry of the record assets for the
 * whole program. A registry lookup makes sure the records are loaded, builds the map by type or by
 * GUID if it is not there yet, and then searches it. The list shares ownership of the records,
 * while both maps and the returned item pointers only borrow from them. They rely on those records
 * staying alive and on inventoryObjects not being resized.
 */
#include "economy/framework/InventoryRecordBase.h"

#include <algorithm>

#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/storage/Resources.h"

namespace Corvane::Inventory {

namespace {

// An unset optional means not built yet, which is different from built and empty; the Make methods
// test only for the former.
struct Registry {
    std::optional<std::vector<std::shared_ptr<InventoryRecordBase>>> inventoryList;
    std::optional<std::map<eInventoryType, InventoryRecordBase*>> inventories;
    std::optional<std::unordered_map<engine::Guid, InventoryItemBase*>> items;
};

Registry& R() {
    static Registry registry;
    // The initialiser of a static runs once, so the reset callback is registered a single time
    // however often R() is called. A reset clears the list and both maps together.
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<InventoriesRecord>(),
                                        [] { registry = Registry{}; });
        return true;
    }();
    (void)registered;
    return registry;
}

// Every record asset of the folder, in file-name order; other assets there are left out.
std::vector<std::shared_ptr<InventoryRecordBase>> LoadRecords() {
    std::vector<std::shared_ptr<InventoryRecordBase>> records;
    for (auto& asset : engine::Resources::LoadAll<engine::ScriptableObject>(InventoriesRecord::kFolder))
        if (auto record = std::dynamic_pointer_cast<InventoryRecordBase>(asset))
            records.push_back(std::move(record));
    return records;
}

}  // namespace

bool InventoryRecordBase::IsItemUnlocked(int32_t itemId) {
    InventoryItemBase* item = GetItemById(itemId);
    return item != nullptr && item->GetUnitsFromSaveManager() != 0;
}

int32_t InventoryRecordBase::ItemAmmount(int32_t itemId) {
    InventoryItemBase* item = GetItemById(itemId);
    return item == nullptr ? 0 : item->GetUnitsFromSaveManager();
}

int32_t InventoryRecordBase::GetTotalItems() { return static_cast<int32_t>(inventoryObjects.size()); }

// Asks through the virtual IsItemUnlocked, so a derived record that overrides it also decides what
// is listed here.
std::vector<InventoryItemBase*> InventoryRecordBase::GetUnlockedItems() {
    std::vector<InventoryItemBase*> out;
    for (auto& item : inventoryObjects)
        if (IsItemUnlocked(item.id)) out.push_back(&item);
    return out;
}

// Takes the items as non-const, so the comparison can fill an empty smidSerializable with the zero
// GUID's text. An item whose text is empty or does not parse matches Guid::Empty.
bool InventoryRecordBase::ItemGuidExists(const engine::Guid& g) {
    return std::any_of(inventoryObjects.begin(), inventoryObjects.end(),
                       [&](InventoryItemBase& item) { return item.SaveManagerId() == g; });
}

void InventoryRecordBase::AddAmmountToItem(int32_t ammount, InventoryItemBase& obj) {
    obj.AddPersistent(ammount);
}

// Walks the items, not the ids: the result is in authored order, a repeated id adds nothing and an
// unknown one is skipped. With items 2 and 5, the ids {5, 2, 2, 9} give 2, 5.
std::vector<InventoryItemBase*> InventoryRecordBase::GetItemsByIds(const std::vector<int32_t>& ids) {
    std::vector<InventoryItemBase*> out;
    for (auto& item : inventoryObjects)
        if (std::find(ids.begin(), ids.end(), item.id) != ids.end()) out.push_back(&item);
    return out;
}

int32_t InventoryRecordBase::ItemsToShowAmmount() {
    int32_t count = 0;
    for (auto& item : inventoryObjects)
        if (item.topAmmountLimit >= 1 && !item.IsUnlocked()) ++count;
    return count;
}

std::vector<InventoryItemBase*> InventoryRecordBase::GetConsumableItems() {
    std::vector<InventoryItemBase*> out;
    for (auto& item : inventoryObjects)
        if (item.topAmmountLimit > 1) out.push_back(&item);
    return out;
}

// The first match in authored order wins if an id occurs twice.
InventoryItemBase* InventoryRecordBase::GetItemById(int32_t id) {
    for (auto& item : inventoryObjects)
        if (item.id == id) return &item;
    return nullptr;
}

std::vector<InventoryItemBase*> InventoryRecordBase::GetUniqueUnpurchasedItems() {
    std::vector<InventoryItemBase*> out;
    for (auto& item : inventoryObjects)
        if (item.topAmmountLimit == 1 && !item.IsUnlocked()) out.push_back(&item);
    return out;
}

int32_t InventoryRecordBase::GetTopId() const {
    int32_t top = 0;
    bool any = false;
    for (const auto& item : inventoryObjects) {
        // The first id replaces the starting 0, so negative ids work: -5 and -3 give -3. An empty
        // record gives 0.
        top = any ? std::max(top, item.id) : item.id;
        any = true;
    }
    return top;
}

// The result points at the registry's own vector: a later reload changes its contents, and a reset
// ends its life.
const std::vector<std::shared_ptr<InventoryRecordBase>>* InventoriesRecord::RefreshData(bool force) {
    Registry& r = R();
    if (!r.inventoryList || force) {
        auto loaded = LoadRecords();
        if (loaded.empty()) return r.inventoryList ? &*r.inventoryList : nullptr;
        r.inventoryList = std::move(loaded);
    }
    return &*r.inventoryList;
}

// Reads the folder on each call instead of using the kept list. An empty load returns no names but
// leaves that list in place.
std::vector<std::string> InventoriesRecord::GetAllInventoryNames() {
    auto loaded = LoadRecords();
    if (loaded.empty()) return {};
    R().inventoryList = std::move(loaded);
    std::vector<std::string> names;
    for (const auto& record : *R().inventoryList) names.push_back(record->name());
    return names;
}

void InventoriesRecord::MakeDictionary(bool force) {
    Registry& r = R();
    if (r.inventories && !force) return;
    r.inventories.emplace();
    // The map now counts as built though it is empty, and unforced calls will not fill it.
    // GetInventoryDictionary therefore checks the list before calling this.
    if (!r.inventoryList) return;
    // try_emplace keeps the entry already there, so of two records with one type the earlier in
    // the list answers.
    for (const auto& record : *r.inventoryList)
        r.inventories->try_emplace(record->inventoryType, record.get());
}

void InventoriesRecord::MakeGUIDDictionary(bool force) {
    Registry& r = R();
    if (r.items && !force) return;
    r.items.emplace();
    if (!r.inventoryList) return;
    // Items sharing a GUID, the zero GUID included, collapse to the first one met.
    for (const auto& record : *r.inventoryList)
        for (auto& item : record->inventoryObjects) r.items->try_emplace(item.SaveManagerId(), &item);
}

const std::vector<std::shared_ptr<InventoryRecordBase>>* InventoriesRecord::GetInventoryList() {
    return RefreshData(false);
}

InventoryRecordBase* InventoriesRecord::GetInventoryDictionary(eInventoryType type) {
    RefreshData(false);
    // Nothing to map yet: leave the map unbuilt so that records authored later are still found.
    if (!R().inventoryList) return nullptr;
    MakeDictionary(false);
    auto it = R().inventories->find(type);
    return it == R().inventories->end() ? nullptr : it->second;
}

InventoryItemBase* InventoriesRecord::GetItemFromInventoryTypeAndId(eInventoryType type, int32_t itemId) {
    InventoryRecordBase* record = GetInventoryDictionary(type);
    return record == nullptr ? nullptr : record->GetItemById(itemId);
}

InventoryItemBase* InventoriesRecord::GetItemFromGUID(const engine::Guid& guid) {
    RefreshData(false);
    if (!R().inventoryList) return nullptr;
    MakeGUIDDictionary(false);
    auto it = R().items->find(guid);
    return it == R().items->end() ? nullptr : it->second;
}

// Last in authored order, not the highest id: ids 1, 7, 3 give 3, where GetTopId gives 7.
int32_t InventoriesRecord::GetLastItemIdFromInventory(eInventoryType type) {
    InventoryRecordBase* record = GetInventoryDictionary(type);
    if (record == nullptr || record->inventoryObjects.empty()) return 0;
    return record->inventoryObjects.back().id;
}

std::string InventoryDefinitions::InventoriesAssetRoute() {
    return engine::text::Format(assetRoute, inventoryRecordAssetName) + assetExtension;
}

std::string InventoryDefinitions::GetInventoryName(const std::string& name) {
    return engine::text::Format(singleInventoryName, name);
}

// For "Items" this is "Assets/Resources/InventoryRecord/Inventory_Items", without the extension
// that InventoriesAssetRoute appends.
std::string InventoryDefinitions::GetInventoryPath(const std::string& name) {
    return engine::text::Format(assetRoute, GetInventoryName(name));
}

}  // namespace Corvane::Inventory
