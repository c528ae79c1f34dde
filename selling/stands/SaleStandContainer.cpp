/*
 * Deals the catalogue's stands out to the store's rows by category and refreshes the entries.
 * SetStandsData keeps the list and calls InitStands, which binds stands to entries;
 * UpdateContainers only redraws entries and binds nothing.
 */
#include "selling/stands/SaleStandContainer.h"

#include <string>

#include "engine/base/Debug.h"

using Category = HarvestableConstants::ProductCategory;

void SaleStandContainer::SetStandsData(const std::vector<std::shared_ptr<SaleStandData>>& standsData) {
    // Only the first list is kept; later calls ignore their argument and deal the kept list out
    // again.
    if (!hasData_) {
        hasData_ = true;
        allStandsData = standsData;
    }
    InitStands();
}

void SaleStandContainer::InitStands() {
    // One position per row, starting at zero on every run, so a repeated call gives each stand the
    // same entry as before.
    size_t vegetables = 0, flowers = 0, fruit = 0, cereals = 0;
    for (const auto& stand : allStandsData) {
        if (!stand) continue;
        std::vector<engine::Ref<SaleStandUI_Item>>* row = nullptr;
        size_t* next = nullptr;
        switch (stand->acceptedProdcuts) {
            case Category::Vegetable:
                row = &vegetableStands, next = &vegetables;
                break;
            case Category::Fruit:
                row = &fruitStands, next = &fruit;
                break;
            case Category::Cereal:
                row = &cerealStands, next = &cereals;
                break;
            case Category::Flower:
                row = &flowerStands, next = &flowers;
                break;
            default:
                // Leaves this stand and goes on with the loop's next one; below the switch, row
                // and next must both be set.
                continue;
        }
        // With three vegetable entries, a fourth vegetable stand is logged and skipped, while
        // stands of other categories still get their places.
        if (*next >= row->size()) {
            engine::Debug::LogError("No store entry left for stand " + stand->ID() + "; it is not offered");
            continue;
        }
        if (SaleStandUI_Item* entry = (*row)[(*next)++].get()) entry->SetStandData(stand);
    }
}

void SaleStandContainer::UpdateContainers() {
    for (auto* row : {&vegetableStands, &flowerStands, &fruitStands, &cerealStands}) {
        for (auto& entry : *row) {
            if (!entry) continue;
            entry->UpdateUI();
            // Clears the selection frame as well, so no entry still looks chosen after a refresh.
            entry->ResetSelectedFrame();
        }
    }
}
