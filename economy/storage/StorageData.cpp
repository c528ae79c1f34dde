#include "economy/storage/StorageData.h"

#include <cmath>
#include <limits>

namespace {

// Truncation toward zero that stays defined past the int range (a runaway curve reads as the
// largest price rather than as garbage).
int32_t Truncate(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t StorageData::GetCurrentCapacity(int32_t level) const {
    const float growth = capacityGrowth * static_cast<float>(capacityBase) * static_cast<float>(level - 1);
    const int64_t capacity = static_cast<int64_t>(capacityBase) + Truncate(growth);
    if (capacity > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(capacity);
}

int32_t StorageData::GetCurrentCost(int32_t level) const {
    const float factor = std::pow(rateGrowth, static_cast<float>(level - 1));
    return Truncate(factor * static_cast<float>(baseCost));
}
