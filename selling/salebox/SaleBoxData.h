#pragma once

#include <cstdint>

#include "core/records/FeatureData.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/AssetReference.h"

// The sale box's balance: the feature that enables it, the share of the sell price it pays, the
// respawn countdown's range and the per-product limit of a box.
class SaleBoxData {
public:
    static constexpr const char* ASSET_PATH = "SaleBox/SaleBoxData";

    engine::AssetLink<FeatureData> featureData;
    float saleModifier = 0.8f;
    int32_t respawnMin = 300;   // seconds, with no box sent yet
    int32_t respawnMax = 2700;  // seconds, the longest countdown
    int32_t respawnTimes = 12;  // boxes sent until the countdown reaches respawnMax
    int32_t maxProductBase = 3;
    float maxProductGrowth = 0.3f;
    // Kept for the authored asset; nothing reads them.
    int32_t maxChancesToDuplicateSaleBox = 3;
    float timeToDuplicateSaleBox = 20.0f;
    int32_t maxChancesToSkipSaleBox = 3;
    float timeToSkipSaleBox = 20.0f;

    // The countdown after `usedTimes` boxes sent: respawnMin, growing linearly to respawnMax.
    float RespawnSeconds(int32_t usedTimes) const;
    // Units of one product per box at the storage level, rounded half to even.
    int32_t MaxSalesByProduct(int32_t storageLevel) const;
};
ENGINE_RECORD(SaleBoxData, featureData, saleModifier, respawnMin, respawnMax, respawnTimes, maxProductBase,
              maxProductGrowth, maxChancesToDuplicateSaleBox, timeToDuplicateSaleBox, maxChancesToSkipSaleBox,
              timeToSkipSaleBox)
