#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/time/TimeManagementUI.h"
#include "core/time/eDayPeriods.h"
#include "engine/base/DateTime.h"
#include "engine/base/JsonUtility.h"

// The game day cut into blocks (game hours) and named periods; data asset "TimeConfig/TimeConfig".
// Only the QA tools read it. The values here are the construction defaults; the shipped asset
// sets its own.
class TimeConfiguration {
public:
    static constexpr const char* AssetConfigPath = "Assets/Resources/TimeConfig/";
    static constexpr const char* AssetName = "TimeConfig.asset";
    // The asset's place inside the project, for editor tooling.
    static std::string AssetDef() { return std::string(AssetConfigPath) + AssetName; }

    int32_t minuteDuration = 60;
    int32_t hourDurationInMinutes = 60;
    int32_t dayDuration = 24;  // blocks in a game day
    std::vector<std::string> dayPeriodNames{"Day", "Night"};
    TimeManagementUIDictionary colorByPeriod;

    const std::vector<std::string>& DayPeriodNames() const { return dayPeriodNames; }
    int32_t dayLenght() const { return dayDuration; }
    int32_t blockDuration() const { return minuteDuration * hourDurationInMinutes; }

    // blocksOnDay of the period's record, 0 when the period has none.
    int32_t GetBlocksPerPeriod(eDayPeriods period) const;
    // The period owning block `index`, counting the periods' blocks in the asset's order;
    // none below 0, above the day length, or past the configured blocks.
    eDayPeriods GetPeriobByBlockIndex(int32_t index) const;
    // One record per block: each period's record repeated for its blocks (the same record, its
    // ownerPeriod set), then white/grey fillers of period none up to the day length.
    std::vector<std::shared_ptr<TimeManagementUI>> GetArrangedTimeDay();
    // The block index of a moment: whole game hours since 2000-01-01 modulo the day length
    // (negative before 2000). A day length of 0 gives the hour count itself.
    int32_t GetCurrentTimePeriod(engine::DateTime referenceTime) const;
};
ENGINE_RECORD(TimeConfiguration, minuteDuration, hourDurationInMinutes, dayDuration, dayPeriodNames,
              colorByPeriod)
