#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Vector3.h"

// The engine's own analytics service: custom events with an optional table, standard events, and
// the switches the privacy choices set (enabled, device statistics, limit user tracking; the
// performance reporting switch beside it). While switched off it drops what it is handed and
// answers AnalyticsDisabled. Sent events are records of service "engine" in AnalyticsLog.
namespace engine::services {

enum class AnalyticsResult {
    Ok,
    NotInitialized,
    AnalyticsDisabled,
    TooManyItems,
    SizeLimitReached,
    TooManyRequests,
    InvalidData,
    UnsupportedPlatform,
};
std::string_view AnalyticsResultName(AnalyticsResult result);

class EngineAnalytics {
public:
    static bool enabled();
    static void SetEnabled(bool on);
    static bool deviceStatsEnabled();
    static void SetDeviceStatsEnabled(bool on);
    static bool limitUserTracking();
    static void SetLimitUserTracking(bool on);

    // The analytics session's user id: made once per install, kept in the player data folder.
    static std::string userId();

    static AnalyticsResult CustomEvent(std::string_view name);
    static AnalyticsResult CustomEvent(std::string_view name, const Vector3& data);
    // `table` is an object of name -> text, number or flag.
    static AnalyticsResult CustomEvent(std::string_view name, const nlohmann::ordered_json& table);
    // The standard-events service: the same pipe, its own kind.
    static AnalyticsResult StandardCustomEvent(
        std::string_view name, const nlohmann::ordered_json& table = nlohmann::ordered_json::object());

    static void Reset();
};

class PerformanceReporting {
public:
    static bool enabled();
    static void SetEnabled(bool on);
};

}  // namespace engine::services
