#pragma once

#include <string>
#include <utility>

#include "core/records/HarvestableConstants.h"
#include "engine/base/JsonUtility.h"

// The balance multipliers of one harvest type; an empty typename marks a missing record.
struct HarvestableTypeData {
    std::string typename_;
    HarvestableConstants::HarvestType type = HarvestableConstants::HarvestType::Crop;
    double removeCoinsMultiplier = 0.0;
    double harvestExpMultiplier = 0.0;
    double wateringTimerMultiplier = 0.0;
    double wateringTimeReductionMultiplier = 0.0;
    double harvestTicketsMultiplier = 0.0;

    // Seconds, both bounds inclusive.
    static constexpr std::pair<float, float> VeryLowTimerRange{0.0f, 120.0f};
    static constexpr std::pair<float, float> LowTimerRange{300.0f, 1800.0f};
    static constexpr std::pair<float, float> MediumTimerRange{3600.0f, 7200.0f};
    static constexpr std::pair<float, float> LargeTimerRange{14400.0f, 21600.0f};
    static constexpr std::pair<float, float> HugeTimerRange{43200.0f, 57600.0f};

    // The first range holding the duration, in the order VeryLow, Low, Medium, Large, Huge; None
    // between ranges, above the last and below zero.
    static HarvestableConstants::TimerType GetTimerType(float seconds);
};
// "typename" is a C++ keyword: the field is stored under its asset name.
inline constexpr auto engine_record_fields(::engine::RecordTag<HarvestableTypeData>) {
    return std::make_tuple(::engine::RecordField("typename", &HarvestableTypeData::typename_),
                           ENGINE_JSON_FIELD(HarvestableTypeData, type),
                           ENGINE_JSON_FIELD(HarvestableTypeData, removeCoinsMultiplier),
                           ENGINE_JSON_FIELD(HarvestableTypeData, harvestExpMultiplier),
                           ENGINE_JSON_FIELD(HarvestableTypeData, wateringTimerMultiplier),
                           ENGINE_JSON_FIELD(HarvestableTypeData, wateringTimeReductionMultiplier),
                           ENGINE_JSON_FIELD(HarvestableTypeData, harvestTicketsMultiplier));
}
ENGINE_JSON_CONVERSIONS(inline, HarvestableTypeData)
