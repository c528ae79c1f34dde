/*
 * Declares conditions that compare a saved counter, the stored product amount or the window's
 * filter with a configured value. The counting ones derive from CountCondition and supply the
 * count, the target and the kind of comparison. Two intermediate bases read the same record but
 * listen to different events, so a new counter should derive from the base whose event follows its
 * changes. The filter condition derives from Conditional directly and computes its own result.
 */
#pragma once

#include <cstdint>

#include "economy/inventory/InventoryDataEntity.h"
#include "economy/inventory/InventoryFilter.h"
#include "progression/tutorial/Conditional.h"
#include "progression/tutorial/CountCondition.h"

// Used here only through a pointer, so the full definition is not needed.
class FarmObjectData;

// Counters of the saved inventory record, re-read whenever the record is stored.
class InventoryDataCountCondition : public CountCondition {
protected:
    // Returns a reference, so Count() reads the controller's own record and not a snapshot.
    static InventoryDataEntity& Inventory();
    void AddListeners() override;
    void RemoveListeners() override;
};

// Counters of harvests and sales, re-read on every products update.
class ProductsCountCondition : public CountCondition {
protected:
    static InventoryDataEntity& Inventory();
    void AddListeners() override;
    void RemoveListeners() override;

private:
    // The product is ignored because the counters come from the record, whichever product was
    // updated.
    void OnProductsUpdate(FarmObjectData*) { HandleWatchedEvent(); }
};

// Reads the same counter as HaveReachedBoughtXSeeds, but AtLeast() is false, so boughtSeeds is not
// treated as a minimum.
class HaveBoughtXSeeds_Condition : public InventoryDataCountCondition {
public:
    int32_t boughtSeeds = 0;

protected:
    int32_t Count() override { return Inventory().BoughtSeedsCount; }
    int32_t Target() const override { return boughtSeeds; }
    bool AtLeast() const override { return false; }
    void AddListeners() override;
};

// Treats the target as a minimum: with reachedBoughtSeeds at 5, counts of 5 and 7 both qualify.
class HaveReachedBoughtXSeeds : public InventoryDataCountCondition {
public:
    int32_t reachedBoughtSeeds = 0;

protected:
    int32_t Count() override { return Inventory().BoughtSeedsCount; }
    int32_t Target() const override { return reachedBoughtSeeds; }
    bool AtLeast() const override { return true; }
};

class HasReachedXBoughtFurnitures : public InventoryDataCountCondition {
public:
    // Left at 0, the target is already met by a count of 0, so a useful condition needs a positive
    // value.
    int32_t reachedBoughtFurnitures = 0;

protected:
    int32_t Count() override { return Inventory().BoughtFurnisCount; }
    int32_t Target() const override { return reachedBoughtFurnitures; }
    bool AtLeast() const override { return true; }
};

class HaveHarvestedXProducts_Condition : public ProductsCountCondition {
public:
    // This is the target; the record's counter has the same name with a capital T, so take care
    // not to swap them.
    int32_t timesHarvestedProducts = 0;

protected:
    int32_t Count() override { return Inventory().TimesHarvestedProducts; }
    int32_t Target() const override { return timesHarvestedProducts; }
    bool AtLeast() const override { return false; }
};

// Shares its counter with HaveHarvestedXProducts_Condition but stays met once the count has passed
// the target.
class HaveReachedXHarvestedProducts_Condition : public ProductsCountCondition {
public:
    int32_t reachedTimesHarvestedProducts = 0;

protected:
    int32_t Count() override { return Inventory().TimesHarvestedProducts; }
    int32_t Target() const override { return reachedTimesHarvestedProducts; }
    bool AtLeast() const override { return true; }
};

// Listens to products updates like the harvest conditions; its Count() also logs the count and
// target when logEnabled is set.
class HaveReachedSoldXTimes_Condition : public ProductsCountCondition {
public:
    int32_t reachedTimesSoldProducts = 0;

protected:
    int32_t Count() override;
    int32_t Target() const override { return reachedTimesSoldProducts; }
    bool AtLeast() const override { return true; }
};

// The stored product amount of the storage.
class HasReachedXProductsInventory : public CountCondition {
public:
    int32_t reachedProductsInventory = 0;

protected:
    int32_t Count() override;
    int32_t Target() const override { return reachedProductsInventory; }
    bool AtLeast() const override { return true; }
    void AddListeners() override;
    void RemoveListeners() override;
};

// The filter the inventory window "Inventory" shows.
class IsInventoryType : public TesseraFramework::Tutorial::Conditional {
public:
    InventoryFilter inventoryType{};

protected:
    bool _getResult() override;
    // Nothing to complete: the condition observes the filter and does not change it.
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;
};
