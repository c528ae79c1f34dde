/*
 * Keeps every tracked event whole in memory and passes a copy without its token to AnalyticsLog,
 * named by whether it carries revenue.
 */
#include "engine/services/Attribution.h"

#include "engine/base/ResetRegistry.h"
#include "engine/services/AnalyticsLog.h"

namespace engine::services {

namespace {

std::vector<AttributionEvent>& Sent() {
    static std::vector<AttributionEvent> events;
    return events;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::Attribution>(),
                               [] { Attribution::Reset(); }};

}  // namespace

void Attribution::TrackEvent(const AttributionEvent& event) {
    Sent().push_back(event);
    // Starting from an explicit object makes an event without revenue log {} instead of null, and
    // its currency is then left out too.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    if (event.revenue) {
        data["revenue"] = *event.revenue;
        data["currency"] = event.currency;
    }
    AnalyticsLog::Append({"attribution", "event", event.revenue ? "revenue" : "event", std::move(data)});
}

const std::vector<AttributionEvent>& Attribution::sent() { return Sent(); }

void Attribution::Reset() { Sent().clear(); }

}  // namespace engine::services
