#pragma once

#include <cstdint>
#include <string_view>

enum class eDayPeriods : int32_t {
    none = 0,
    Day = 1,
    Night = 2,
};

// The member's own name ("none", "Day", "Night"), as the QA labels show it.
constexpr std::string_view ToString(eDayPeriods period) {
    switch (period) {
        case eDayPeriods::none:
            return "none";
        case eDayPeriods::Day:
            return "Day";
        case eDayPeriods::Night:
            return "Night";
    }
    return "none";
}
