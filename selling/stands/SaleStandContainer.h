#pragma once

#include <memory>
#include <vector>

#include "core/records/SaleStandData.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "selling/stands/SaleStandUI_Item.h"

// The seed store's stand section: four rows of entries, one per product category a stand sells
// (vegetables, flowers, fruit, cereals); each catalogue stand takes the next free entry of its
// category. A row shows at most as many stands as it has entries.
class SaleStandContainer : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<SaleStandUI_Item>> vegetableStands;
    std::vector<engine::Ref<SaleStandUI_Item>> flowerStands;
    std::vector<engine::Ref<SaleStandUI_Item>> fruitStands;
    std::vector<engine::Ref<SaleStandUI_Item>> cerealStands;
    std::vector<std::shared_ptr<SaleStandData>> allStandsData;

    void SetStandsData(const std::vector<std::shared_ptr<SaleStandData>>& standsData);
    void InitStands();
    void UpdateContainers();

private:
    bool hasData_ = false;
};
