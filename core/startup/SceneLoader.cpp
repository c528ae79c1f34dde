/*
 * Walks the player through the consent panels in one routine while the next scene loads with its
 * activation held. The panels are closed elsewhere; the routine only polls them, and tests the
 * reference on each pass so that a destroyed panel counts as closed.
 */
#include "core/startup/SceneLoader.h"

#include <memory>

#include "engine/base/Debug.h"
#include "engine/base/SystemClock.h"
#include "engine/runtime/AsyncOperation.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/analytics/CCPA.h"
#include "services/analytics/GDPRPopUp.h"

// Works on the whole hours only: +3:30 counts as 3 and is "EU", while +4 and -3 are "WW".
std::string_view SceneLoader::RegionFor(engine::TimeSpan utcOffset) {
    const int32_t hours = utcOffset.Hours();
    return hours >= -2 && hours <= 3 ? "EU" : "WW";
}

void SceneLoader::Start() { StartRoutine(LoadRoutine()); }

engine::Routine SceneLoader::LoadRoutine() {
    using engine::services::EngineAnalytics;
    co_await engine::NextFrame{};
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(sceneToLoadOnFinish, engine::LoadSceneMode::Single);
    // A failed load is tolerated: the panels still run, and the steps that use the load are
    // skipped.
    if (load) load->SetAllowSceneActivation(false);

    const std::string region(RegionFor(engine::SystemClock::UtcOffset()));
    engine::PlayerPrefs::SetString(UserTypeKey, region);
    co_await engine::WaitForSeconds{1.0f};

    // A missing key reads as 0, so a new player counts as not having accepted.
    if (region == "EU" && engine::PlayerPrefs::GetInt(GDPRPopUp::HasShownKey, 0) == 0 && gdprPopup) {
        gdprPopup->SetGDPRStatus(true);
        EngineAnalytics::CustomEvent("EU_ShowGDPR");
        co_await engine::NextFrame{};
        while (gdprPopup && gdprPopup->IsGDPROn()) co_await engine::WaitForSeconds{0.3f};
        EngineAnalytics::CustomEvent("EU_CloseGDPR");
        co_await engine::WaitForSeconds{1.0f};
    }

    // The presence of the key decides, not its value: any stored age, even 0, skips the gate.
    if (!engine::PlayerPrefs::HasKey(CCPA::PlayerAgeKey) && ageGateOn) {
        const std::string userType = engine::PlayerPrefs::GetString(UserTypeKey, "WW");
        EngineAnalytics::CustomEvent(userType + "_ShowAgeGate");
        ageGateOn->SetActive(true);
        while (ageGateOn && ageGateOn->activeSelf()) co_await engine::WaitForSeconds{0.3f};
        EngineAnalytics::CustomEvent(userType + "_CloseAgeGate");
        co_await engine::NextFrame{};
    }

    // Waits for 0.9 and not for isDone, which cannot come true while activation is held.
    while (load && load->progress() < 0.9f) {
        engine::Debug::Log("Loading progress: " + std::to_string(load->progress()));
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{1.0f};
    if (load) load->SetAllowSceneActivation(true);
}
