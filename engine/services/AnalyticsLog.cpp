/*
 * Writes each record to the log file first and then keeps it in a bounded in-memory queue, from
 * which the filtered queries copy. A file problem only gives a warning, so the record is held in
 * memory either way.
 */
#include "engine/services/AnalyticsLog.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Files.h"

namespace engine::services {

namespace {

std::deque<AnalyticsRecord>& Held() {
    static std::deque<AnalyticsRecord> records;
    return records;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::AnalyticsLog>(),
                               [] { AnalyticsLog::Reset(); }};

}  // namespace

void AnalyticsLog::Append(AnalyticsRecord record) {
    nlohmann::ordered_json line;
    line["service"] = record.service;
    line["kind"] = record.kind;
    line["name"] = record.name;
    line["data"] = record.data;
    const std::string text = line.dump() + '\n';
    const std::string path = FilePath();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A missing file sets the error and skips the roll, and an empty one is never rolled, even for
    // an oversized line. At 4194300 bytes, a 10-byte line would pass the limit of 4194304, so the
    // file rolls before the write.
    if (!error && size > 0 && size + text.size() > kMaxFileBytes) {
        std::filesystem::rename(path, PreviousFilePath(), error);
        // After a failed rename the line is still appended to the old file, which then grows past
        // the limit.
        if (error) Debug::LogWarning("Analytics: could not roll analytics.jsonl: " + error.message());
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) {
        out << text;
    } else {
        Debug::LogWarning("Analytics: could not append to analytics.jsonl");
    }
    auto& held = Held();
    held.push_back(std::move(record));
    while (held.size() > kMaxRecords) held.pop_front();
}

const std::deque<AnalyticsRecord>& AnalyticsLog::Records() { return Held(); }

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

std::string AnalyticsLog::PreviousFilePath() {
    return (std::filesystem::path(Files::PersistentDataPath()) / "analytics.1.jsonl").string();
}

// Clears only the held records; the files on disk stay.
void AnalyticsLog::Reset() { Held().clear(); }

}  // namespace engine::services
