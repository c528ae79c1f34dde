/*
 * Measures how long the game was away by storing the device time as text in PlayerPrefs and
 * subtracting it from the present time later. Pausing writes the date through SaveDate, and Start
 * runs GetSecondsOffline, which leaves its result in totalOffline. HasPassedEnoughTime only reads
 * that field, so it compares against 0 until GetSecondsOffline has run.
 */
#include "core/time/OfflineTimeManager.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/TimeSpan.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

engine::Ref<OfflineTimeManager>& InstanceRef() {
    static engine::Ref<OfflineTimeManager> instance;
    return instance;
}

const engine::AutoReset kResetInstance{engine::QualifiedTypeName<OfflineTimeManager>(),
                                       [] { InstanceRef().reset(); }};

}  // namespace

OfflineTimeManager* OfflineTimeManager::instance() { return InstanceRef().get(); }

void OfflineTimeManager::Awake() { InstanceRef() = this; }

void OfflineTimeManager::Start() { GetSecondsOffline(); }

void OfflineTimeManager::OnApplicationPause(bool paused) {
    if (paused) SaveDate();
}

float OfflineTimeManager::GetSecondsOffline() {
    totalOffline = 0;
    if (!engine::PlayerPrefs::HasKey(kCurrentDateKey)) return 0;
    const std::string text = engine::PlayerPrefs::GetString(kCurrentDateKey);
    int64_t packed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), packed);
    engine::DateTime saved;
    // The number has to fill the whole text: for "12x" the parse succeeds but stops before the x,
    // so the text is refused.
    bool readable = error == std::errc() && end == text.data() + text.size();
    if (readable) {
        try {
            saved = engine::DateTime::FromBinary(packed);
        } catch (const engine::ArgumentException&) {
            readable = false;
        }
    }
    if (!readable) {
        engine::Debug::LogWarning(std::string("The stored ") + kCurrentDateKey + " \"" + text +
                                  "\" is not a date; no time outside is counted");
        return 0;
    }
    const double seconds = (engine::DateTime::Now() - saved).TotalSeconds();
    totalOffline = seconds > 0 ? seconds : 0;
    return static_cast<float>(totalOffline);
}

void OfflineTimeManager::SaveDate() {
    engine::PlayerPrefs::SetString(kCurrentDateKey, std::to_string(engine::DateTime::Now().ToBinary()));
}

bool OfflineTimeManager::HasPassedEnoughTime(float timeToCheck) const {
    // Equality counts as enough: with 90 seconds offline, 60 gives -30 and passes, 90 gives 0 and
    // passes, 120 gives 30 and fails.
    return timeToCheck - static_cast<float>(totalOffline) <= 0;
}
