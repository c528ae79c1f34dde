#include "economy/inventory/FarmObjectInventorySaveData.h"

#include "core/catalogue/AssetReferencesData.h"

std::shared_ptr<FarmObjectData> FarmObjectInventorySaveData::ItemData() const {
    if (!_itemData) _itemData = AssetReferencesData::GetFarmObjectById(_dataId);
    return _itemData;
}
