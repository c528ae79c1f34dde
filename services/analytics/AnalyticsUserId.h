#pragma once

#include <string>
#include <string_view>

// The player's analytics id, also the support id and the ad user id: the device identifier's
// characters without hyphens, taken in a skipping order so the raw identifier is not sent as is.
class AnalyticsUserId {
public:
    static std::string FromDeviceId(std::string_view deviceId);
    // From this device's identifier.
    static std::string Current();
};
