/*
 * Derives a repeatable id from the device identifier by reordering its characters.
 */
#include "services/analytics/AnalyticsUserId.h"

#include <vector>

#include "engine/services/SystemInfo.h"

std::string AnalyticsUserId::FromDeviceId(std::string_view deviceId) {
    std::vector<char> list(deviceId.begin(), deviceId.end());
    std::string result;
    result.reserve(list.size());
    // k grows while the list shrinks, so the picks skip along and wrap round. Hyphens use up a
    // turn too: "ab-cd" gives "adcb", but "abcd" gives "acbd". Changing this order changes
    // players' ids.
    size_t k = 0;
    while (!list.empty()) {
        const size_t i = k % list.size();
        if (list[i] != '-') result += list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        ++k;
    }
    return result;
}

std::string AnalyticsUserId::Current() {
    return FromDeviceId(engine::services::SystemInfo::deviceUniqueIdentifier());
}
