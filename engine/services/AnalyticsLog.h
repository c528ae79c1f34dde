#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// What the analytics stand-ins have sent: every record goes to memory (for tests and the debug
// console) and, one JSON object a line, to "analytics.jsonl" in the player data folder, as the
// real services would queue it for upload. Main thread only.
namespace engine::services {

struct AnalyticsRecord {
    std::string service;  // "engine", "backend", "attribution", ...
    std::string kind;     // "event", "userProperty", "userId", ...
    std::string name;
    nlohmann::ordered_json data;  // the parameters (an object), or the value
};

class AnalyticsLog {
public:
    static void Append(AnalyticsRecord record);
    static const std::vector<AnalyticsRecord>& Records();
    // The records of one service and kind, in order.
    static std::vector<AnalyticsRecord> Records(std::string_view service, std::string_view kind = "event");
    // The names of one service's events, in order.
    static std::vector<std::string> EventNames(std::string_view service);
    static std::string FilePath();
    static void Reset();
};

}  // namespace engine::services
