/*
 * Looks up the survey wall's token and placement through KeySettings at each call, keeping no copy
 * here.
 */
#include "services/ads/TapResearchAdsManager.h"

#include "qa/keys/KeySettings.h"

const std::string& TapResearchAdsManager::apiToken() { return KeySettings::Get("TapResearch", "ApiToken"); }

const std::string& TapResearchAdsManager::placementIdentifier() {
    return KeySettings::Get("TapResearch", "PlacementIdentifier");
}
