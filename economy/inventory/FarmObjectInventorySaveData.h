#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/JsonUtility.h"

class FarmObjectData;

// One inventory entry: a definition by catalogue id and how many are owned.
class FarmObjectInventorySaveData {
public:
    std::string _dataId;
    int32_t _quantity = 0;

    FarmObjectInventorySaveData() = default;
    FarmObjectInventorySaveData(std::string dataId, int32_t quantity) : _dataId(std::move(dataId)), _quantity(quantity) {}

    const std::string& DataId() const { return _dataId; }
    int32_t Quantity() const { return _quantity; }
    void Quantity(int32_t value) { _quantity = value; }

    // The definition, looked up in the catalogue on first use; none for an unknown id.
    std::shared_ptr<FarmObjectData> ItemData() const;

private:
    mutable std::shared_ptr<FarmObjectData> _itemData;
};
ENGINE_RECORD(FarmObjectInventorySaveData, _dataId, _quantity)
