/*
 * Turns the stored privacy choices into the engine's analytics switches; it can set the tracking
 * limit but does not lift it.
 */
#include "services/analytics/DisableAnalyticsOnStartup.h"

#include "engine/services/EngineAnalytics.h"
#include "services/analytics/CCPA.h"
#include "services/analytics/SetPrivacyPreferences.h"

void DisableAnalyticsOnStartup::OnRuntimeMethodLoad() {
    if (SetPrivacyPreferences::AnyNonConsent() || CCPA::isMinor())
        engine::services::EngineAnalytics::SetLimitUserTracking(true);
    CCPA::SetUnityAnalytics();
}
