#include "core/save/DamagedSaveCopies.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

// "<stamp>" or "<stamp>-<n>" for copies made within the same second: by stamp, then by n.
std::pair<std::string, long> OrderOf(std::string_view name) {
    std::string_view rest = name.substr(DamagedSaveCopies::Prefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return {std::string(rest), 1};
    long n = 0;
    for (char c : rest.substr(dash + 1))
        n = c >= '0' && c <= '9' ? std::min(n * 10 + (c - '0'), 1000000L) : n;
    return {std::string(rest.substr(0, dash)), n};
}

}  // namespace

fs::path DamagedSaveCopies::Folder() {
    const std::string prefs = engine::PlayerPrefs::FilePath();
    return prefs.empty() ? fs::path() : fs::path(prefs).parent_path();
}

std::vector<std::string> DamagedSaveCopies::List() {
    std::vector<std::string> names;
    const fs::path folder = Folder();
    if (folder.empty()) return names;
    try {
        for (auto& name : engine::Files::ListFiles(folder))
            if (name.starts_with(Prefix)) names.push_back(std::move(name));
    } catch (const engine::IOException& e) {
        engine::Debug::LogError(std::string("SaveManager: the damaged save copies cannot be listed: ") +
                                e.what());
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return OrderOf(a) < OrderOf(b); });
    return names;
}

bool DamagedSaveCopies::Keep(std::string_view text) {
    const fs::path folder = Folder();
    if (folder.empty()) {
        engine::Debug::LogError(
            "SaveManager: the damaged save cannot be kept, there is no player data folder");
        return false;
    }
    std::vector<std::string> kept = List();
    // The same damage met again (a start that ended before the repaired table was written).
    if (!kept.empty()) {
        try {
            if (engine::Files::ReadAllText(folder / kept.back(), text.size() + 1) == text) return true;
        } catch (const engine::IOException&) {
            // Not the same text, or not readable: keep a new copy.
        }
    }
    const std::string stamp = UtcStamp();
    // Copies made within one second are numbered on from the highest such number, so that
    // name order stays the order they were made in after one of them is dropped.
    long next = 0;
    for (const auto& kept_name : kept)
        if (const auto order = OrderOf(kept_name); order.first == stamp)
            next = std::max(next, order.second + 1);
    std::string name = std::string(Prefix) + stamp + (next > 1 ? "-" + std::to_string(next) : "");
    while (engine::Files::Exists(folder / name)) {
        next = std::max(next + 1, 2L);
        name = std::string(Prefix) + stamp + "-" + std::to_string(next);
    }
    try {
        engine::Files::WriteAllTextAtomic(folder / name, text);
    } catch (const engine::IOException& e) {
        engine::Debug::LogError(std::string("SaveManager: the damaged save could not be kept: ") + e.what());
        return false;
    }
    kept.push_back(name);
    // The first copy shows the damage as it was first met; the latest show what is happening now.
    while (kept.size() > KeptLatest + 1) {
        const std::string dropped = kept[1];
        kept.erase(kept.begin() + 1);
        try {
            engine::Files::Delete(folder / dropped);
            engine::Debug::LogWarning("SaveManager: dropped the damaged save copy " + dropped +
                                      "; the first and the latest " + std::to_string(KeptLatest) +
                                      " are kept");
        } catch (const engine::IOException& e) {
            engine::Debug::LogError(std::string("SaveManager: ") + e.what());
        }
    }
    return true;
}
