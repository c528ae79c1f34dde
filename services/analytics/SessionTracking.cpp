/*
 * Waits a frame after the start and then counts the session, guarded by a file-level flag that
 * outlives the component.
 */
#include "services/analytics/SessionTracking.h"

#include <string>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/analytics/AnalyticsManager.h"

namespace {

bool sessionTracked = false;

const engine::AutoReset kReset{engine::QualifiedTypeName<SessionTracking>(), [] { sessionTracked = false; }};

}  // namespace

bool& SessionTracking::initialized() { return sessionTracked; }

void SessionTracking::Start() { StartRoutine(Track()); }

engine::Routine SessionTracking::Track() {
    co_await engine::NextFrame{};
    // Tested after the wait, with no suspension before the flag is set, so two components started
    // together still count one session.
    if (initialized()) co_return;
    initialized() = true;
    // The number of the current session: a missing key reads as 1, and 2 is then stored for the
    // next run, which sends no "GameStart".
    const int32_t sessions = engine::PlayerPrefs::GetInt("TotalSessions", 1);
    engine::Debug::Log("Session: " + std::to_string(sessions));
    if (sessions == 1)
        AnalyticsManager::SendCustomEvent(
            "GameStart", nlohmann::ordered_json{{"Version", engine::Application::version()}});
    engine::PlayerPrefs::SetInt("TotalSessions", sessions + 1);
}
