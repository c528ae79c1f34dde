/*
 * Takes the id from a given definition, or finds the definition from the id, and skips the lookup
 * once a definition is held.
 */
#include "economy/inventory/ProductUnit.h"

#include "core/catalogue/AssetReferencesManager.h"
#include "core/records/HarvestableData.h"

ProductUnit::ProductUnit(std::shared_ptr<HarvestableData> data) : data_(std::move(data)) {
    if (data_) id_ = data_->ID();
}

bool ProductUnit::Resolve() {
    if (data_) return true;
    data_ = std::dynamic_pointer_cast<HarvestableData>(
        AssetReferencesManager::Instance()->GetAssetReference(id_));
    return data_ != nullptr;
}
