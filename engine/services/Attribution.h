#pragma once

#include <optional>
#include <string>
#include <vector>

// The attribution service: events by token, with an optional revenue. The stand-in keeps what it
// was sent in memory, and in AnalyticsLog (service "attribution") without the token.
namespace engine::services {

struct AttributionEvent {
    std::string token;
    std::optional<double> revenue;
    std::string currency;
};

class Attribution {
public:
    static void TrackEvent(const AttributionEvent& event);
    static const std::vector<AttributionEvent>& sent();
    static void Reset();
};

}  // namespace engine::services
