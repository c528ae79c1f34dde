/*
 * Maps moments and block numbers onto the periods of a configured game day. GetPeriobByBlockIndex
 * and GetArrangedTimeDay both walk colorByPeriod in entry order, so reordering its entries moves
 * the periods within the day. GetCurrentTimePeriod yields a block index that can be passed to
 * GetPeriobByBlockIndex.
 */
#include "core/time/TimeConfiguration.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Debug.h"
#include "engine/base/TimeSpan.h"

int32_t TimeConfiguration::GetBlocksPerPeriod(eDayPeriods period) const {
    auto record = colorByPeriod.Find(period);
    return record ? record->blocksOnDay : 0;
}

// With 14 day blocks followed by 10 night blocks, index 13 is day and index 14 is night. Index 24
// passes the first check when dayDuration is 24, but no range reaches it, so it ends as none.
eDayPeriods TimeConfiguration::GetPeriobByBlockIndex(int32_t index) const {
    if (index < 0 || index > dayDuration) return eDayPeriods::none;
    int64_t start = 0;
    for (const auto& entry : colorByPeriod.entries) {
        if (!entry.value || entry.value->blocksOnDay <= 0) continue;
        const int64_t blocks = entry.value->blocksOnDay;
        if (index >= start && index < start + blocks) return entry.key;
        start += blocks;
    }
    return eDayPeriods::none;
}

std::vector<std::shared_ptr<TimeManagementUI>> TimeConfiguration::GetArrangedTimeDay() {
    std::vector<std::shared_ptr<TimeManagementUI>> day;
    int64_t total = 0;
    for (const auto& entry : colorByPeriod.entries) {
        if (!entry.value) continue;
        entry.value->ownerPeriod = entry.key;
        total += entry.value->blocksOnDay;
        for (int32_t i = 0; i < entry.value->blocksOnDay; ++i) day.push_back(entry.value);
    }
    // Fillers only make up a shortfall: periods totalling 20 blocks in a day of 24 get four, while
    // periods totalling 26 get none and are not cut.
    for (int64_t i = total; i < dayDuration; ++i) {
        auto filler = std::make_shared<TimeManagementUI>();
        filler->periodColor = engine::Color::white;
        filler->textColor = engine::Color::grey;
        filler->ownerPeriod = eDayPeriods::none;
        filler->blocksOnDay = 1;
        day.push_back(std::move(filler));
    }
    return day;
}

int32_t TimeConfiguration::GetCurrentTimePeriod(engine::DateTime referenceTime) const {
    if (hourDurationInMinutes == 0) {
        // A game hour of no minutes has no block count; answer the first block rather than
        // dividing by zero.
        engine::Debug::LogError("TimeConfiguration: hourDurationInMinutes is 0, so no block can be computed");
        return 0;
    }
    static const engine::DateTime origin(2000, 1, 1, 0, 0, 0);
    const double minutes = (referenceTime - origin).TotalMinutes();
    // Whole hours toward zero; at most about 5.3e9 (one-minute hours over the whole calendar),
    // so the 64-bit count is exact.
    const auto hours = static_cast<int64_t>(std::trunc(minutes / hourDurationInMinutes));
    // With 60-minute hours and a 24-block day, 2000-01-02 01:30 is 25.5 hours after the origin,
    // which truncates to 25 and gives block 1.
    int64_t block = dayDuration == 0 ? hours : hours % dayDuration;
    block =
        std::clamp<int64_t>(block, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(block);
}
