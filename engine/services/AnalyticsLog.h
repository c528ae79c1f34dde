#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// What the analytics stand-ins have sent: the latest records stay in memory (for tests and the
// debug console) and every record goes, one JSON object a line, to "analytics.jsonl" in the player
// data folder, as the real services would queue it for upload. Both are bounded, since a long
// session sends events without end: memory keeps the last kMaxRecords, and a file that has
// grown past kMaxFileBytes becomes "analytics.1.jsonl" (replacing the one before) and a new file
// starts. Main thread only.
namespace engine::services {

struct AnalyticsRecord {
    std::string service;  // "engine", "backend", "attribution", ...
    std::string kind;     // "event", "userProperty", "userId", ...
    std::string name;
    nlohmann::ordered_json data;  // the parameters (an object), or the value
};

class AnalyticsLog {
public:
    static constexpr std::size_t kMaxRecords = 4096;
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024 * 1024;

    static void Append(AnalyticsRecord record);
    // The latest records, oldest first.
    static const std::deque<AnalyticsRecord>& Records();
    // The held records of one service and kind, in order.
    static std::vector<AnalyticsRecord> Records(std::string_view service, std::string_view kind = "event");
    // The names of one service's held events, in order.
    static std::vector<std::string> EventNames(std::string_view service);
    static std::string FilePath();
    // The file the current one replaced when it filled up.
    static std::string PreviousFilePath();
    static void Reset();
};

}  // namespace engine::services
