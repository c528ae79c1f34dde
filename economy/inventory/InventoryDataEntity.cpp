/*
 * Keeps seeds and decorations as entries of id and count, and products as a list of single units,
 * and answers amount, discovery and removal requests on them. Lookups go through indexes built on
 * first use. An entry list is rewritten from its index after an add, while for products the unit
 * list is the source, and the index and category counts are derived from it and then updated in
 * step. Stored units have to be resolved before those product caches are built. DefaultInventory
 * fills a new record from the GameData asset.
 */
#include "economy/inventory/InventoryDataEntity.h"

#include <algorithm>
#include <unordered_map>

#include "core/catalogue/AssetReferencesManager.h"
#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableData.h"
#include "core/startup/GameData.h"
#include "engine/base/Debug.h"
#include "engine/storage/Resources.h"
#include "presentation/windows/InGameNotificationsManager.h"

namespace {

constexpr const char* kFurniInventoryTag = "FurniInventory";
constexpr const char* kStandInventoryTag = "StandInventory";

}  // namespace

// ---- InventoryIndex ----

InventoryIndex::Entry InventoryIndex::Find(const std::string& id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// The first entry under an id wins; a later one with the same id is ignored, which keeps order_
// free of duplicates.
void InventoryIndex::Add(const Entry& entry) {
    if (!byId_.emplace(entry->DataID(), entry).second) return;
    order_.push_back(entry);
}

// ---- entry lists ----

InventoryIndex& InventoryDataEntity::Index(std::optional<InventoryIndex>& cache, EntryList& list) {
    // Built from the list once and then kept. Null entries are passed over and only the first
    // entry of a repeated id is taken, so the list that AddEntry writes back holds neither nulls
    // nor repeats.
    if (!cache) {
        cache.emplace();
        for (const auto& entry : list)
            if (entry) cache->Add(entry);
    }
    return *cache;
}

// The count is added as given, so a negative one lowers the quantity. An entry that falls to 0
// stays in the index: after 5 and then -5 the id is still found, and adding it again raises no new
// badge.
void InventoryDataEntity::AddEntry(InventoryIndex& index, EntryList& list, const std::string& id,
                                   int32_t count, const char* badgeTag) {
    if (InventoryIndex::Entry entry = index.Find(id)) {
        entry->Quantity(entry->Quantity() + count);
    } else {
        index.Add(std::make_shared<FarmObjectInventorySaveData>(id, count));
        // Badges are for ids that were not in the index before; the seed lists pass a null tag and
        // get none.
        if (badgeTag != nullptr) {
            InGameNotificationsManager* badges = InGameNotificationsManager::Instance();
            badges->CreateNotification(id, badgeTag);
            badges->Sync();
        }
    }
    // The saved list follows the index: loaded entries in their order, new ids after them.
    list = index.Entries();
}

void InventoryDataEntity::AddCrops(const std::string& cropID, int32_t cropCount) {
    AddEntry(InventoryCropSeedsDictionary(), InventoryCropSeedsList, cropID, cropCount, nullptr);
}
void InventoryDataEntity::AddFlower(const std::string& flowerId, int32_t flowerCount) {
    AddEntry(InventoryFlowersSeedsDictionary(), InventorySeedFlowersList, flowerId, flowerCount, nullptr);
}
void InventoryDataEntity::AddTree(const std::string& treeID, int32_t treeCount) {
    AddEntry(InventoryTreeSeedsDictionary(), InventorySeedTreeList, treeID, treeCount, nullptr);
}
void InventoryDataEntity::AddDecoration(const std::string& decorationId, int32_t quantity) {
    AddEntry(InventoryDecorationsDictionary(), InventoryDecorationsList, decorationId, quantity,
             kFurniInventoryTag);
}
void InventoryDataEntity::AddFunctionalDecoration(const std::string& functionalDecorationId,
                                                  int32_t quantity) {
    AddEntry(InventoryFunctionalDecorationsDictionary(), InventoryFunctionalDecorationList,
             functionalDecorationId, quantity, kStandInventoryTag);
}

// An id without an entry counts as 0, and asking for it creates no entry.
int32_t InventoryDataEntity::GetItemAmount(const std::string& itemID, const InventoryIndex& index) {
    InventoryIndex::Entry entry = index.Find(itemID);
    return entry ? entry->Quantity() : 0;
}

int32_t InventoryDataEntity::GetSeedCropsAmount(const std::string& id) {
    return GetItemAmount(id, InventoryCropSeedsDictionary());
}
int32_t InventoryDataEntity::GetFlowersAmount(const std::string& id) {
    return GetItemAmount(id, InventoryFlowersSeedsDictionary());
}
int32_t InventoryDataEntity::GetTreesAmount(const std::string& id) {
    return GetItemAmount(id, InventoryTreeSeedsDictionary());
}
int32_t InventoryDataEntity::GetDecorationAmount(const std::string& id) {
    return GetItemAmount(id, InventoryDecorationsDictionary());
}
int32_t InventoryDataEntity::GetFunctionalDecorationAmount(const std::string& id) {
    return GetItemAmount(id, InventoryFunctionalDecorationsDictionary());
}

bool InventoryDataEntity::IsSeedCropDiscovered(const std::string& id) {
    return IsItemDiscovered(id, InventoryCropSeedsDictionary());
}
bool InventoryDataEntity::IsSeedFlowerDiscoverd(const std::string& id) {
    return IsItemDiscovered(id, InventoryFlowersSeedsDictionary());
}
bool InventoryDataEntity::IsSeedTreeDiscoverd(const std::string& id) {
    return IsItemDiscovered(id, InventoryTreeSeedsDictionary());
}
bool InventoryDataEntity::IsDecorationDiscovered(const std::string& id) {
    return IsItemDiscovered(id, InventoryDecorationsDictionary());
}
bool InventoryDataEntity::IsFunctionalDecorationDiscovered(const std::string& id) {
    return IsItemDiscovered(id, InventoryFunctionalDecorationsDictionary());
}

// The result matches the list position by position. A null entry, or an id without a farm object
// in the catalogue, gives a null at its place, so callers must test each element.
std::vector<std::shared_ptr<FarmObjectData>> InventoryDataEntity::GetFarmObjectsData(const EntryList& list) {
    std::vector<std::shared_ptr<FarmObjectData>> result;
    result.reserve(list.size());
    for (const auto& entry : list) result.push_back(entry ? entry->ItemData() : nullptr);
    return result;
}

std::vector<std::shared_ptr<FarmObjectData>> InventoryDataEntity::GetSeedCropsFarmObjectData() const {
    return GetFarmObjectsData(InventoryCropSeedsList);
}
std::vector<std::shared_ptr<FarmObjectData>> InventoryDataEntity::GetSeedFlowersFarmObjectData() const {
    return GetFarmObjectsData(InventorySeedFlowersList);
}
std::vector<std::shared_ptr<FarmObjectData>> InventoryDataEntity::GetSeedTreesFarmObjectData() const {
    return GetFarmObjectsData(InventorySeedTreeList);
}
std::vector<std::shared_ptr<FarmObjectData>> InventoryDataEntity::GetDecorationsFarmObjectData() const {
    return GetFarmObjectsData(InventoryDecorationsList);
}
std::vector<std::shared_ptr<FarmObjectData>> InventoryDataEntity::GetFunctionalDecorationsFarmObjectData()
    const {
    return GetFarmObjectsData(InventoryFunctionalDecorationList);
}

// ---- product units ----

int32_t InventoryDataEntity::ResolveProducts() {
    // Marks the pass as done even if units are dropped, so BuildProductCaches does not run it a
    // second time.
    productsResolved_ = true;
    // Counted per id so that a lost product is logged once: three units of one id give a single
    // warning with the count 3.
    std::unordered_map<std::string, int32_t> dropped;
    std::vector<ProductUnit> kept;
    kept.reserve(InventoryProductList.size());
    for (ProductUnit& unit : InventoryProductList) {
        if (unit.Resolve()) {
            // Surviving units keep their order, which later removals rely on to take the oldest
            // first.
            kept.push_back(std::move(unit));
        } else {
            ++dropped[unit.ID()];
        }
    }
    int32_t total = 0;
    for (const auto& [id, count] : dropped) {
        engine::Debug::LogWarning("Inventory: dropped " + std::to_string(count) + " stored units of \"" + id +
                                  "\", which is no longer a product");
        total += count;
    }
    InventoryProductList = std::move(kept);
    return total;
}

// One pass over the units fills both caches, and productIndex_ alone marks them as built. Code
// that changes the unit list afterwards must therefore update the index and the category counts
// together, as AddProducts does.
void InventoryDataEntity::BuildProductCaches() {
    if (productIndex_) return;
    // The loop below reads the product type from each unit's definition, so units without one must
    // be gone first.
    if (!productsResolved_) ResolveProducts();
    productIndex_.emplace();
    categoryCounts_.clear();
    for (const ProductUnit& unit : InventoryProductList) {
        if (InventoryIndex::Entry entry = productIndex_->Find(unit.ID())) {
            entry->Quantity(entry->Quantity() + 1);
        } else {
            productIndex_->Add(std::make_shared<FarmObjectInventorySaveData>(unit.ID(), 1));
        }
        ++categoryCounts_[unit->productType];
    }
}

InventoryIndex& InventoryDataEntity::InventoryProductsDictionary() {
    BuildProductCaches();
    return *productIndex_;
}

std::map<InventoryDataEntity::ProductCategory, int32_t>& InventoryDataEntity::InventoryProductsByTypeCount() {
    BuildProductCaches();
    return categoryCounts_;
}

// Applies one signed change to the unit list, the index and the category counts. A positive number
// appends that many units, a negative one removes them; a null product or 0 does nothing.
void InventoryDataEntity::AddProducts(const std::shared_ptr<HarvestableData>& product,
                                      int32_t addedProducts) {
    if (!product || addedProducts == 0) return;
    // Has to come before the list changes. With 2 units held and 3 added, caches built afterwards
    // would already count 5 and then get the 3 once more, ending at 8.
    BuildProductCaches();
    const std::string& id = product->ID();
    int32_t change = 0;
    if (addedProducts > 0) {
        InventoryProductList.insert(InventoryProductList.end(), static_cast<size_t>(addedProducts),
                                    ProductUnit(product));
        change = addedProducts;
    } else {
        // Oldest first, and never more than are held: the counts stay equal to the list.
        const int64_t wanted = -static_cast<int64_t>(addedProducts);
        int64_t removed = 0;
        // The predicate counts through references, so copies of it made by the algorithm share one
        // count. Removing 2 of A from A B A A leaves B A.
        auto out = std::remove_if(InventoryProductList.begin(), InventoryProductList.end(),
                                  [&](const ProductUnit& unit) {
                                      if (removed >= wanted || unit.ID() != id) return false;
                                      ++removed;
                                      return true;
                                  });
        InventoryProductList.erase(out, InventoryProductList.end());
        // Holds what was really removed, not what was asked for: -5 with 3 units held becomes -3.
        change = -static_cast<int32_t>(removed);
    }
    // A product whose last unit goes keeps its entry, with a quantity of 0.
    if (InventoryIndex::Entry entry = productIndex_->Find(id)) {
        entry->Quantity(entry->Quantity() + change);
    } else if (change > 0) {
        // Only a gain makes a new entry; removing a product that was not held arrives here with a
        // change of 0 and must leave no trace.
        productIndex_->Add(std::make_shared<FarmObjectInventorySaveData>(id, change));
    }
    // Without the test, operator[] would create an empty category for a change of 0.
    if (change != 0) categoryCounts_[product->productType] += change;
}

void InventoryDataEntity::AddProducts(const std::string& productID, int32_t addedProducts) {
    auto product = std::dynamic_pointer_cast<HarvestableData>(
        AssetReferencesManager::Instance()->GetAssetReference(productID));
    // The cast gives null both for a missing asset and for one that is not a HarvestableData, so
    // either case ends here.
    if (!product) {
        engine::Debug::LogError("Inventory: \"" + productID + "\" is not a product; nothing was changed");
        return;
    }
    AddProducts(product, addedProducts);
}

int32_t InventoryDataEntity::GetProductAmount(const std::string& productId) {
    return GetItemAmount(productId, InventoryProductsDictionary());
}

int32_t InventoryDataEntity::GetProductAmount(ProductCategory category) {
    auto& counts = InventoryProductsByTypeCount();
    // Looked up with find because operator[] would add the category to the map on a mere query.
    auto it = counts.find(category);
    return it == counts.end() ? 0 : it->second;
}

bool InventoryDataEntity::IsProductDiscovered(const std::string& productId) {
    return IsItemDiscovered(productId, InventoryProductsDictionary());
}

// All or nothing: with fewer units than asked for, nothing is removed and the result is nullopt. A
// quantity of 0 succeeds with an empty list, so callers must tell an empty result from an absent
// one.
std::optional<std::vector<std::shared_ptr<HarvestableData>>> InventoryDataEntity::RemoveCategoryProducts(
    ProductCategory productType, int32_t quantityRemoved) {
    // The count also builds the caches, and with them resolves the units, before the loop below
    // reads their definitions.
    if (GetProductAmount(productType) < quantityRemoved) {
        engine::Debug::LogError("Cant remove products by category, not sufficent products");
        return std::nullopt;
    }
    // Collected first and removed afterwards, because AddProducts erases from the very list being
    // walked.
    std::vector<std::shared_ptr<HarvestableData>> collected;
    for (const ProductUnit& unit : InventoryProductList) {
        if (static_cast<int32_t>(collected.size()) >= quantityRemoved) break;
        if (unit->productType == productType) collected.push_back(unit.Data());
    }
    // Each call takes the oldest unit of that id, and collecting also started at the front, so the
    // units removed match those returned. Taking 2 from A C B A, where A and B are in the
    // category, returns A and B and leaves C A.
    for (const auto& unit : collected) AddProducts(unit, -1);
    return collected;
}

// ---- the starting inventory ----

InventoryDataEntity InventoryDataEntity::DefaultInventory() {
    InventoryDataEntity record;
    std::shared_ptr<GameData> balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    if (!balance) {
        engine::Debug::LogError(
            "Inventory: the balance asset \"GameData\" is missing; the inventory starts empty");
        return record;
    }
    // Copies, so that nothing done to the inventory reaches the balance asset.
    auto copy = [](const std::vector<FarmObjectInventorySaveData>& from, EntryList& to) {
        for (const auto& entry : from) to.push_back(entry.Clone());
    };
    copy(balance->DefaultInventoryCropSeedsData, record.InventoryCropSeedsList);
    copy(balance->DefaultInventoryFlowersSeedsData, record.InventorySeedFlowersList);
    copy(balance->DefaultInventoryTreesSeedsData, record.InventorySeedTreeList);
    copy(balance->DefaultInventoryFarmDecorationsData, record.InventoryDecorationsList);
    copy(balance->DefaultInventoryFunctionalDecorationsData, record.InventoryFunctionalDecorationList);
    // Each listed reference becomes one unit, so a product named twice starts with two. A
    // reference that leads to no product is logged and skipped, and the rest are still added.
    for (const auto& product : balance->DefaultInventoryProductsData) {
        if (product) {
            record.InventoryProductList.emplace_back(product.get());
        } else {
            engine::Debug::LogWarning(
                "Inventory: a starting product of the balance asset names no product: \"" + product.path() +
                "\"");
        }
    }
    return record;
}
