/*
 * Looks up key values by namespace and field in one process-wide map, which it fills from the
 * settings whenever a path is asked for the first time.
 */
#include "qa/keys/KeySettings.h"

#include <map>
#include <mutex>

#include "engine/base/ResetRegistry.h"
#include "engine/storage/Settings.h"

namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> values;
};

Cache& Held() {
    static Cache cache;
    return cache;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<KeySettings>(), [] { KeySettings::Reset(); }};

}  // namespace

const std::string& KeySettings::Get(std::string_view keyNamespace, std::string_view field) {
    const std::string path = "keys." +
                             std::string(keyNamespace.empty() ? std::string_view("global") : keyNamespace) +
                             "." + std::string(field);
    std::lock_guard lock(Held().mutex);
    auto it = Held().values.find(path);
    if (it == Held().values.end())
        it = Held().values.emplace(path, engine::Settings::GetString(path, "")).first;
    // A map entry keeps its address while others are added, so the reference outlives the lock and
    // stays valid until Reset clears the map.
    return it->second;
}

void KeySettings::Reset() {
    std::lock_guard lock(Held().mutex);
    Held().values.clear();
}
