#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/MonoBehaviour.h"
#include "services/analytics/AnalyticParameter.h"
#include "services/analytics/AnalyticsConfig.h"

// The in-house sender of the engine's own analytics events. It has no consent gate of its own:
// the privacy choices switch the engine's service as a whole.
class AnalyticsManager : public engine::MonoBehaviour {
public:
    static AnalyticsManager* Instance();

    std::shared_ptr<AnalyticsConfig> analyticsConfig;
    bool Initialized = false;

    static void SendCustomEvent(std::string_view eventName);
    // Parameters become a table in array order; a second parameter of the same name is logged
    // and left out, and the event still goes.
    static void SendCustomEvent(std::string_view eventName, const std::vector<AnalyticParameter>& parameters);
    static void SendCustomEvent(std::string_view eventName, const nlohmann::ordered_json& parameters);

protected:
    void Awake() override;

private:
    static void Send(std::string_view eventName, const nlohmann::ordered_json* table);
    void Echo(std::string_view eventName, const nlohmann::ordered_json* table) const;
};

// The in-house framework's one-line sender; nothing in the game calls it.
class AnalyticsHelper {
public:
    static void CustomEvent(std::string_view customEventName);
};
