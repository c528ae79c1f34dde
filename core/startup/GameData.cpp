/*
 * Computes the prices of new areas, new plots and plot recycling from growth curves, and looks up
 * harvestable records by type. The parameterless price methods read the current count from the
 * farm data, or use 0 without a farm controller, and pass it to the matching method that does the
 * arithmetic. Results are held at limits derived from the authored data.
 */
#include "core/startup/GameData.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "farm/tilemap/FarmDataController.h"

namespace {

// base × rate^count in 32-bit floats, rounded down.
float Curve(int32_t base, float rate, int32_t count) {
    // With base 100, rate 1.5 and count 3 the power is 3.375, the product 337.5 and the result
    // 337.
    const float power = std::pow(rate, static_cast<float>(count));
    return std::floor(power * static_cast<float>(base));
}

// A float result as a price; beyond the int range it is held at the bounds.
int32_t ToPrice(float value) {
    // The negated test also catches NaN, which fails every ordered comparison. Both bounds are
    // checked first because casting an out-of-range float to an integer is undefined.
    if (!(value > -2147483648.0f)) return INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t GameData::AreaPriceFor(int32_t unlockedAreas) const {
    return std::min(newAreaCostLimit, ToPrice(Curve(newAreaCostBase, newAreaGrowthRate, unlockedAreas)));
}

int32_t GameData::PlotPriceFor(int32_t plots) const {
    return std::min(newPlotCostLimit, ToPrice(Curve(newPlotCostBase, newPlotGrowthRate, plots)));
}

int32_t GameData::RecyclePriceFor(int32_t plots) const {
    const float cap = std::ceil(recyclePlotMod * static_cast<float>(newPlotCostLimit));
    // Uses the curve one plot back: with base 100, rate 2, factor 0.5 and 3 plots it gives 100 * 4
    // * 0.5 = 200. For 0 plots the exponent is -1, giving 25.
    const float last = std::ceil(recyclePlotMod * Curve(newPlotCostBase, newPlotGrowthRate, plots - 1));
    return ToPrice(std::min(cap, last));
}

HarvestableTypeData GameData::GetHarvestableTypeData(HarvestableConstants::HarvestType type) const {
    if (!typeDataBuilt_) {
        // The map is filled on the first lookup only, so later changes to harvestablesTypeData are
        // not seen.
        typeDataBuilt_ = true;
        // One record per type: the first of a repeated type is kept.
        for (const auto& record : harvestablesTypeData) typeDataByType_.emplace(record.type, record);
    }
    auto it = typeDataByType_.find(type);
    if (it != typeDataByType_.end()) return it->second;
    engine::Debug::LogError(std::string("Not found harvestable type data for: ") +
                            HarvestableConstants::Name(type));
    // An unknown type yields a default record after the error is logged, so callers get a value
    // either way.
    return HarvestableTypeData{};
}

int32_t GameData::GetNewAreaPrice() const {
    FarmDataController* farm = FarmDataController::Instance();
    return AreaPriceFor(farm != nullptr ? farm->MyFarmData().UnlockedFarmingAreasCount : 0);
}

int32_t GameData::GetNewPlotPrice() const {
    FarmDataController* farm = FarmDataController::Instance();
    return PlotPriceFor(farm != nullptr ? farm->MyFarmData().CurrentFarmPlotsCount : 0);
}

int32_t GameData::GetRecyclePlotPrice() const {
    FarmDataController* farm = FarmDataController::Instance();
    return RecyclePriceFor(farm != nullptr ? farm->MyFarmData().CurrentFarmPlotsCount : 0);
}
