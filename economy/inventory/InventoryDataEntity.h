#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/records/HarvestableConstants.h"
#include "economy/inventory/FarmObjectInventorySaveData.h"
#include "economy/inventory/ProductUnit.h"
#include "engine/base/JsonUtility.h"

class FarmObjectData;
class HarvestableData;

// Entries of one kind by id, in the order they were first added. It holds the very entries of
// the saved list, so a change through it is a change of the list.
class InventoryIndex {
public:
    using Entry = std::shared_ptr<FarmObjectInventorySaveData>;

    bool Contains(const std::string& id) const { return byId_.count(id) != 0; }
    // Null when absent.
    Entry Find(const std::string& id) const;
    void Add(const Entry& entry);
    const std::vector<Entry>& Entries() const { return order_; }
    size_t size() const { return order_.size(); }

private:
    std::vector<Entry> order_;
    std::unordered_map<std::string, Entry> byId_;
};

// The saved farm inventory: seeds, decorations, sale stands and stored product units, and four
// counters the buying, harvesting and selling code raises directly. Look-ups go through indexes
// built on first use; they are never saved.
class InventoryDataEntity {
public:
    using EntryList = std::vector<std::shared_ptr<FarmObjectInventorySaveData>>;
    using ProductCategory = HarvestableConstants::ProductCategory;

    EntryList InventoryCropSeedsList;
    int32_t BoughtSeedsCount = 0;
    EntryList InventorySeedFlowersList;
    EntryList InventorySeedTreeList;
    EntryList InventoryDecorationsList;
    int32_t BoughtFurnisCount = 0;
    EntryList InventoryFunctionalDecorationList;
    // One element per stored unit, oldest first.
    std::vector<ProductUnit> InventoryProductList;
    int32_t TimesHarvestedProducts = 0;
    int32_t TimesSoldProducts = 0;

    // ---- seeds, decorations, stands (signed counts; callers test the amount before taking) ----
    void AddCrops(const std::string& cropID, int32_t cropCount);
    void AddFlower(const std::string& flowerId, int32_t flowerCount);
    void AddTree(const std::string& treeID, int32_t treeCount);
    void AddDecoration(const std::string& decorationId, int32_t quantity);
    void AddFunctionalDecoration(const std::string& functionalDecorationId, int32_t quantity);

    int32_t GetSeedCropsAmount(const std::string& cropId);
    int32_t GetFlowersAmount(const std::string& flowerId);
    int32_t GetTreesAmount(const std::string& treeID);
    int32_t GetDecorationAmount(const std::string& decorationId);
    int32_t GetFunctionalDecorationAmount(const std::string& functionalDecorationId);

    bool IsSeedCropDiscovered(const std::string& cropId);
    bool IsSeedFlowerDiscoverd(const std::string& flowerID);
    bool IsSeedTreeDiscoverd(const std::string& treeID);
    bool IsDecorationDiscovered(const std::string& decorationId);
    bool IsFunctionalDecorationDiscovered(const std::string& functionalDecorationId);

    std::vector<std::shared_ptr<FarmObjectData>> GetSeedCropsFarmObjectData() const;
    std::vector<std::shared_ptr<FarmObjectData>> GetSeedFlowersFarmObjectData() const;
    std::vector<std::shared_ptr<FarmObjectData>> GetSeedTreesFarmObjectData() const;
    std::vector<std::shared_ptr<FarmObjectData>> GetDecorationsFarmObjectData() const;
    std::vector<std::shared_ptr<FarmObjectData>> GetFunctionalDecorationsFarmObjectData() const;

    InventoryIndex& InventoryCropSeedsDictionary() { return Index(cropIndex_, InventoryCropSeedsList); }
    InventoryIndex& InventoryFlowersSeedsDictionary() {
        return Index(flowerIndex_, InventorySeedFlowersList);
    }
    InventoryIndex& InventoryTreeSeedsDictionary() { return Index(treeIndex_, InventorySeedTreeList); }
    InventoryIndex& InventoryDecorationsDictionary() {
        return Index(decorationIndex_, InventoryDecorationsList);
    }
    InventoryIndex& InventoryFunctionalDecorationsDictionary() {
        return Index(standIndex_, InventoryFunctionalDecorationList);
    }

    static bool IsItemDiscovered(const std::string& itemID, const InventoryIndex& index) {
        return index.Contains(itemID);
    }
    static int32_t GetItemAmount(const std::string& itemID, const InventoryIndex& index);
    static std::vector<std::shared_ptr<FarmObjectData>> GetFarmObjectsData(const EntryList& list);

    // ---- product units ----
    // A positive count appends that many units. A negative one takes the oldest units of the
    // product out, never more than are held, so the counts always equal the list. Neither
    // checks the storage, saves or raises anything: the caller does.
    void AddProducts(const std::shared_ptr<HarvestableData>& product, int32_t addedProducts);
    // The id must name a harvestable; any other id is logged and changes nothing.
    void AddProducts(const std::string& productID, int32_t addedProducts);
    int32_t GetProductAmount(const std::string& productId);
    int32_t GetProductAmount(ProductCategory category);
    bool IsProductDiscovered(const std::string& productId);
    // Product id to an entry whose quantity is the units held, in order of first storage.
    InventoryIndex& InventoryProductsDictionary();
    std::map<ProductCategory, int32_t>& InventoryProductsByTypeCount();
    // Takes the oldest `quantityRemoved` units of the category out and returns them, oldest
    // first; none (and an error log, nothing changed) when the category holds fewer.
    std::optional<std::vector<std::shared_ptr<HarvestableData>>> RemoveCategoryProducts(
        ProductCategory productType, int32_t quantityRemoved);

    // Looks every stored unit up in the catalogue; units whose product no longer exists are
    // dropped with a warning, the rest are kept. Returns how many were dropped.
    int32_t ResolveProducts();

    // The starting inventory from the balance asset; every entry is a copy.
    static InventoryDataEntity DefaultInventory();

private:
    void AddEntry(InventoryIndex& index, EntryList& list, const std::string& id, int32_t count,
                  const char* badgeTag);
    InventoryIndex& Index(std::optional<InventoryIndex>& cache, EntryList& list);
    void BuildProductCaches();

    std::optional<InventoryIndex> cropIndex_;
    std::optional<InventoryIndex> flowerIndex_;
    std::optional<InventoryIndex> treeIndex_;
    std::optional<InventoryIndex> decorationIndex_;
    std::optional<InventoryIndex> standIndex_;
    std::optional<InventoryIndex> productIndex_;
    std::map<ProductCategory, int32_t> categoryCounts_;
    bool productsResolved_ = false;
};
ENGINE_RECORD(InventoryDataEntity, InventoryCropSeedsList, BoughtSeedsCount, InventorySeedFlowersList,
              InventorySeedTreeList, InventoryDecorationsList, BoughtFurnisCount,
              InventoryFunctionalDecorationList, InventoryProductList, TimesHarvestedProducts,
              TimesSoldProducts)
