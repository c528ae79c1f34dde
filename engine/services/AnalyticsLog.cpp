#include "engine/services/AnalyticsLog.h"

#include <filesystem>
#include <fstream>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Files.h"

namespace engine::services {

namespace {

std::vector<AnalyticsRecord>& Held() {
    static std::vector<AnalyticsRecord> records;
    return records;
}

const engine::AutoReset kReset{"engine::services::AnalyticsLog", [] { AnalyticsLog::Reset(); }};

}  // namespace

void AnalyticsLog::Append(AnalyticsRecord record) {
    nlohmann::ordered_json line;
    line["service"] = record.service;
    line["kind"] = record.kind;
    line["name"] = record.name;
    line["data"] = record.data;
    std::ofstream out(FilePath(), std::ios::app);
    if (out) {
        out << line.dump() << '\n';
    } else {
        Debug::LogWarning("Analytics: could not append to analytics.jsonl");
    }
    Held().push_back(std::move(record));
}

const std::vector<AnalyticsRecord>& AnalyticsLog::Records() { return Held(); }

std::vector<AnalyticsRecord> AnalyticsLog::Records(std::string_view service, std::string_view kind) {
    std::vector<AnalyticsRecord> out;
    for (const auto& r : Held())
        if (r.service == service && r.kind == kind) out.push_back(r);
    return out;
}

std::vector<std::string> AnalyticsLog::EventNames(std::string_view service) {
    std::vector<std::string> out;
    for (const auto& r : Records(service)) out.push_back(r.name);
    return out;
}

std::string AnalyticsLog::FilePath() {
    return (std::filesystem::path(Files::PersistentDataPath()) / "analytics.jsonl").string();
}

void AnalyticsLog::Reset() { Held().clear(); }

}  // namespace engine::services
