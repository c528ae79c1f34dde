/*
 * Answers the shop's random questions from its balance asset: which type of customer comes, which
 * crop it wants, how many units it orders and how many tickets are drawn for it. Order sizes
 * follow the storage level, and the crop comes from what is unlocked now, weighted by
 * CustomerOrdersCalculator. The type lookups return pointers into the customers list, which hold
 * only while that list is unchanged.
 */
#include "selling/customers/CustomersData.h"

#include <cmath>

#include "core/util/KXTTable.h"
#include "economy/storage/StorageManager.h"
#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "selling/customers/CustomerOrdersCalculator.h"

namespace {

// A drop-table entry standing for the type at an index of the list.
class TypeEntry : public kxt::KXTObject {
public:
    explicit TypeEntry(std::size_t i) : index(i) {}
    std::size_t index;
};

}  // namespace

std::shared_ptr<HarvestableData> CustomerDataObject::GetRandomPlantToAsk() const {
    LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
    const auto unlocked = unlocks->UnlockedHarvestables();
    CustomerOrdersCalculator::Harvestables list(unlocked.begin(), unlocked.end());
    return CustomerOrdersCalculator::Instance()->GetHarvestableOrder(list);
}

const CustomerDataObject* CustomersData::GetRandomCustomer() const {
    if (customers.empty()) return nullptr;
    kxt::KXTTable table;
    table.kxtCount(1);
    for (std::size_t i = 0; i < customers.size(); ++i) table.AddEntry(std::make_shared<TypeEntry>(i), 100.0);
    const kxt::KXTResultList result = table.kxtResult();
    if (result.empty()) return nullptr;
    // Results come back as the table's base type; the cast recovers the index stored in the entry.
    const auto* picked = dynamic_cast<const TypeEntry*>(result.front().get());
    return picked != nullptr ? &customers[picked->index] : nullptr;
}

const CustomerDataObject* CustomersData::GetCustomerByname(const std::string& customerName) const {
    for (const CustomerDataObject& type : customers)
        if (type.name == customerName) return &type;
    return nullptr;
}

CustomersData::AmountRange CustomersData::CropAmountRange(int32_t storageLevel) const {
    // Every step rounded to single precision, left to right, as the balance was tuned with.
    const float level = static_cast<float>(storageLevel);
    float low = minProdGrowth * static_cast<float>(minProdBase);
    low = low * level;
    low = low - 1.0f;
    low = low + static_cast<float>(minProdBase);
    float high = maxProdGrowth * static_cast<float>(maxProdBase);
    high = high * level;
    high = high - 1.0f;
    high = high + static_cast<float>(maxProdBase);
    // With the default balance, level 5 gives low 0.6 * 5 - 1 + 1 = 3 and high 1.2 * 5 - 1 + 1 =
    // 6, so orders are 3 to 5 units. In single precision the product 1.2f * 5 lands exactly on 6;
    // kept in double it would stay just above and round up to 7.
    return {engine::Mathf::RoundToInt(low), engine::Mathf::CeilToInt(high)};
}

int32_t CustomersData::GetCropAmount() const {
    const StorageManager* storage = StorageManager::instance();
    // Without a storage manager the range for level 1 is used; the defaults give 1 to 2 there, so
    // one unit.
    const AmountRange range = CropAmountRange(storage != nullptr ? storage->CurrentLevel() : 1);
    // An asset whose upper end does not pass the lower one still orders its lower end.
    if (range.high <= range.low) return range.low;
    return engine::Random::Range(range.low, range.high);
}

int32_t CustomersData::GetTicketsAmount() { return engine::Random::Range(2, 5); }
