/*
 * Sorts a duration into a timer class by testing inclusive ranges that have gaps between them.
 */
#include "core/records/HarvestableTypeData.h"

namespace {
bool Within(float seconds, std::pair<float, float> range) {
    return range.first <= seconds && seconds <= range.second;
}
}  // namespace

HarvestableConstants::TimerType HarvestableTypeData::GetTimerType(float seconds) {
    using TimerType = HarvestableConstants::TimerType;
    // 120 gives VeryLow, 200 falls in a gap and gives None, and 300 gives Low. A NaN fails every
    // comparison and also ends as None.
    if (Within(seconds, VeryLowTimerRange)) return TimerType::VeryLow;
    if (Within(seconds, LowTimerRange)) return TimerType::Low;
    if (Within(seconds, MediumTimerRange)) return TimerType::Medium;
    if (Within(seconds, LargeTimerRange)) return TimerType::Large;
    if (Within(seconds, HugeTimerRange)) return TimerType::Huge;
    return TimerType::None;
}
