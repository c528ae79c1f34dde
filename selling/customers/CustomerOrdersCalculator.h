#pragma once

#include <memory>
#include <vector>

#include "core/records/HarvestableData.h"
#include "core/util/ManagerBase.h"

// Picks what a customer orders: one crop of the given list, crops that grow faster being asked
// for more often. The eighth core manager; it has nothing to load.
class CustomerOrdersCalculator : public ManagerBase {
public:
    using Harvestables = std::vector<std::shared_ptr<HarvestableData>>;

    static CustomerOrdersCalculator* Instance();

    // Marks the calculator loaded, once.
    void Initialize();

    // One weighted pick; null (and a warning) for an empty list.
    std::shared_ptr<HarvestableData> GetHarvestableOrder(const Harvestables& possibleHarvestables) const;
    // countResults weighted picks, each crop at most once.
    Harvestables GetHarvestableOrders(const Harvestables& possibleHarvestables, int32_t countResults) const;
};
