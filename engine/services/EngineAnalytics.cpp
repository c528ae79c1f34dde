/*
 * Turns custom and standard events into AnalyticsLog records, all through one gate, Send, which
 * checks the enabled switch, the name and the table size in that order. The switches, the
 * performance one included, share one state with the cached user id. Only the enabled switch
 * decides what Send lets through; the others are just stored and read back.
 */
#include "engine/services/EngineAnalytics.h"

#include <filesystem>
#include <optional>

#include "engine/base/Guid.h"
#include "engine/base/ResetRegistry.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/Files.h"

namespace engine::services {

namespace {

struct State {
    bool enabled = true;
    bool deviceStats = true;
    bool limitTracking = false;
    bool performance = true;
    std::optional<std::string> userId;
};

State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::EngineAnalytics>(),
                               [] { EngineAnalytics::Reset(); }};

// The service takes at most this many entries in one table, as the real one does.
constexpr size_t kMaxTableItems = 10;

// The first failing check decides the answer: with the service off, an event with an empty name
// gives AnalyticsDisabled, not InvalidData. A record is appended only on the way to Ok.
AnalyticsResult Send(std::string_view kind, std::string_view name, nlohmann::ordered_json data) {
    if (!S().enabled) return AnalyticsResult::AnalyticsDisabled;
    if (name.empty()) return AnalyticsResult::InvalidData;
    // Counts only the top-level entries: 10 pass, 11 give TooManyItems. A value that is not an
    // object skips this check and is logged as it is.
    if (data.is_object() && data.size() > kMaxTableItems) return AnalyticsResult::TooManyItems;
    AnalyticsLog::Append({"engine", std::string(kind), std::string(name), std::move(data)});
    return AnalyticsResult::Ok;
}

}  // namespace

std::string_view AnalyticsResultName(AnalyticsResult result) {
    switch (result) {
        case AnalyticsResult::Ok:
            return "Ok";
        case AnalyticsResult::NotInitialized:
            return "NotInitialized";
        case AnalyticsResult::AnalyticsDisabled:
            return "AnalyticsDisabled";
        case AnalyticsResult::TooManyItems:
            return "TooManyItems";
        case AnalyticsResult::SizeLimitReached:
            return "SizeLimitReached";
        case AnalyticsResult::TooManyRequests:
            return "TooManyRequests";
        case AnalyticsResult::InvalidData:
            return "InvalidData";
        case AnalyticsResult::UnsupportedPlatform:
            return "UnsupportedPlatform";
    }
    return "Ok";
}

bool EngineAnalytics::enabled() { return S().enabled; }
void EngineAnalytics::SetEnabled(bool on) { S().enabled = on; }
bool EngineAnalytics::deviceStatsEnabled() { return S().deviceStats; }
void EngineAnalytics::SetDeviceStatsEnabled(bool on) { S().deviceStats = on; }
bool EngineAnalytics::limitUserTracking() { return S().limitTracking; }
void EngineAnalytics::SetLimitUserTracking(bool on) { S().limitTracking = on; }

std::string EngineAnalytics::userId() {
    // Looks in memory first, then in the file, and makes a new id only when the file gives no text
    // or an empty one. The new id is written at once, so that the next run finds it.
    if (S().userId) return *S().userId;
    const auto path = std::filesystem::path(Files::PersistentDataPath()) / "analytics-user-id";
    if (auto text = Files::ReadAllText(path); text && !text->empty()) {
        S().userId = *text;
    } else {
        S().userId = Guid::NewGuid().ToString("N");
        Files::WriteAllTextAtomic(path, *S().userId);
    }
    return *S().userId;
}

AnalyticsResult EngineAnalytics::CustomEvent(std::string_view name) {
    return Send("event", name, nlohmann::ordered_json::object());
}

AnalyticsResult EngineAnalytics::CustomEvent(std::string_view name, const Vector3& data) {
    return Send("event", name, nlohmann::ordered_json{{"x", data.x}, {"y", data.y}, {"z", data.z}});
}

AnalyticsResult EngineAnalytics::CustomEvent(std::string_view name, const nlohmann::ordered_json& table) {
    // A null table becomes an empty object, so the record's data has the same shape as that of an
    // event sent without a table.
    return Send("event", name, table.is_null() ? nlohmann::ordered_json::object() : table);
}

AnalyticsResult EngineAnalytics::StandardCustomEvent(std::string_view name,
                                                     const nlohmann::ordered_json& table) {
    return Send("standardEvent", name, table.is_null() ? nlohmann::ordered_json::object() : table);
}

// Puts the switches back to their defaults and forgets the cached id but leaves its file, so the
// next userId call reads the id from disk again.
void EngineAnalytics::Reset() { S() = State{}; }

bool PerformanceReporting::enabled() { return S().performance; }
void PerformanceReporting::SetEnabled(bool on) { S().performance = on; }

}  // namespace engine::services
