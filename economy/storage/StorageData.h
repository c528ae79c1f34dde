#pragma once

#include <cstdint>
#include <string>

#include "core/catalogue/AssetReference_SO.h"
#include "engine/base/JsonUtility.h"

// The barn's balance: capacity and upgrade price by level.
class StorageData : public AssetReference_SO {
public:
    static constexpr const char* ASSET_PATH = "Storage/StorageData";

    std::string _myId;
    int32_t capacityBase = 50;
    int32_t baseCost = 100;
    float rateGrowth = 1.5f;
    float capacityGrowth = 0.5f;
    int32_t maxLevel = 10;

    const std::string& ID() const override { return _myId; }
    void ID(std::string value) override { _myId = std::move(value); }

    // capacityBase + T(capacityGrowth × capacityBase × (level − 1)), single precision, T
    // truncating toward zero.
    int32_t GetCurrentCapacity(int32_t level) const;
    // T(rateGrowth ^ (level − 1) × baseCost), single precision: the price of the next level.
    int32_t GetCurrentCost(int32_t level) const;
};
ENGINE_RECORD_DERIVED(StorageData, AssetReference_SO, _myId, capacityBase, baseCost, rateGrowth,
                      capacityGrowth, maxLevel)
