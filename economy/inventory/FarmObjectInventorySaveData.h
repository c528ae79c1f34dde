#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/JsonUtility.h"

class FarmObjectData;

// One inventory entry: a catalogue id and the count owned (for a product, the units stored).
// The definition is looked up on first use and kept; only the id and the count are saved.
class FarmObjectInventorySaveData {
public:
    std::string _dataId;
    int32_t _quantity = 0;

    FarmObjectInventorySaveData() = default;
    FarmObjectInventorySaveData(std::shared_ptr<FarmObjectData> data, int32_t quantity);
    FarmObjectInventorySaveData(std::string id, int32_t quantity)
        : _dataId(std::move(id)), _quantity(quantity) {}

    const std::string& DataID() const { return _dataId; }
    const std::string& DataId() const { return _dataId; }
    void DataID(std::string value) { _dataId = std::move(value); }
    int32_t Quantity() const { return _quantity; }
    void Quantity(int32_t value) { _quantity = value; }

    // Null when the catalogue has no farm object under the id (the catalogue logs it).
    std::shared_ptr<FarmObjectData> ItemData() const;
    // Keeps the definition and takes its id.
    void ItemData(std::shared_ptr<FarmObjectData> data);

    // A new entry for the same definition and count.
    std::shared_ptr<FarmObjectInventorySaveData> Clone() const;

private:
    mutable std::shared_ptr<FarmObjectData> _itemData;
};
ENGINE_RECORD(FarmObjectInventorySaveData, _dataId, _quantity)
