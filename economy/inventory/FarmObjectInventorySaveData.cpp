/*
 * Ties an entry's saved id to its catalogue definition, which is cached in a mutable field so that
 * const readers can trigger the lookup.
 */
#include "economy/inventory/FarmObjectInventorySaveData.h"

#include "core/catalogue/AssetReferencesManager.h"
#include "core/records/FarmObjectData.h"

FarmObjectInventorySaveData::FarmObjectInventorySaveData(std::shared_ptr<FarmObjectData> data,
                                                         int32_t quantity)
    : _quantity(quantity) {
    // Goes through the setter to take the id from the definition; with null data the id stays
    // empty.
    ItemData(std::move(data));
}

std::shared_ptr<FarmObjectData> FarmObjectInventorySaveData::ItemData() const {
    // A failed lookup is not remembered, so the next call asks the catalogue again.
    if (!_itemData)
        _itemData = std::dynamic_pointer_cast<FarmObjectData>(
            AssetReferencesManager::Instance()->GetAssetReference(_dataId));
    return _itemData;
}

void FarmObjectInventorySaveData::ItemData(std::shared_ptr<FarmObjectData> data) {
    _itemData = std::move(data);
    // Null clears the cached definition but keeps the id.
    if (_itemData) _dataId = _itemData->ID();
}

std::shared_ptr<FarmObjectInventorySaveData> FarmObjectInventorySaveData::Clone() const {
    // An id the catalogue lacks stays an id, so the copy still names the same thing.
    if (std::shared_ptr<FarmObjectData> data = ItemData())
        return std::make_shared<FarmObjectInventorySaveData>(std::move(data), _quantity);
    return std::make_shared<FarmObjectInventorySaveData>(_dataId, _quantity);
}
