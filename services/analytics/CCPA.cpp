/*
 * Answers the privacy questions straight from the device preferences and keeps no copy, so a
 * changed key counts from the next call. Each opt-out setter stores its flag first and then sets
 * the engine's service switches anew from both flags.
 */
#include "services/analytics/CCPA.h"

#include "engine/services/EngineAnalytics.h"
#include "engine/storage/PlayerPrefs.h"

// An age of 15 is a minor and 16 is not; a missing key reads as 99.
bool CCPA::isMinor() { return engine::PlayerPrefs::GetInt(PlayerAgeKey, kAgeWhenUnknown) < kAdultAge; }

bool CCPA::isGDPR() { return engine::PlayerPrefs::GetInt(GDPROutKey, 0) != 0; }

bool CCPA::isCCPA() { return engine::PlayerPrefs::GetInt(CCPAOutKey, 0) != 0; }

bool CCPA::isGDPRorCCPAOut() { return isGDPR() || isCCPA(); }

void CCPA::GDPROptOut(bool value) {
    engine::PlayerPrefs::SetInt(GDPROutKey, value ? 1 : 0);
    SetUnityAnalytics();
}

void CCPA::CCPAOptOut(bool value) {
    engine::PlayerPrefs::SetInt(CCPAOutKey, value ? 1 : 0);
    SetUnityAnalytics();
}

void CCPA::SetUnityAnalytics() {
    const bool allowed = !isGDPR() && !isCCPA();
    engine::services::EngineAnalytics::SetEnabled(allowed);
    engine::services::EngineAnalytics::SetDeviceStatsEnabled(allowed);
    engine::services::PerformanceReporting::SetEnabled(allowed);
}
