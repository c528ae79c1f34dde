/*
 * Turns the sale box's balance values into a countdown length and a per-product limit.
 */
#include "selling/salebox/SaleBoxData.h"

#include "engine/base/Mathf.h"

float SaleBoxData::RespawnSeconds(int32_t usedTimes) const {
    // With the defaults, 6 boxes sent give 300 + 2400 * 0.5 = 1500 seconds.
    const float t = engine::Mathf::Clamp01(static_cast<float>(usedTimes) / static_cast<float>(respawnTimes));
    return static_cast<float>(respawnMin) + static_cast<float>(respawnMax - respawnMin) * t;
}

int32_t SaleBoxData::MaxSalesByProduct(int32_t storageLevel) const {
    const float base = static_cast<float>(maxProductBase);
    // With the defaults, level 2 gives 0.9 + 3 = 3.9, so 4 units.
    const float value = maxProductGrowth * base * static_cast<float>(storageLevel - 1) + base;
    return engine::Mathf::RoundToInt(value);
}
