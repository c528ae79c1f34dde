#include "services/analytics/SetPrivacyPreferences.h"

#include "engine/storage/PlayerPrefs.h"

void SetPrivacyPreferences::EnableGDPRTracking() { engine::PlayerPrefs::SetInt(GDPRNonConsentKey, 0); }
void SetPrivacyPreferences::DisableGDPRTracking() { engine::PlayerPrefs::SetInt(GDPRNonConsentKey, 1); }
void SetPrivacyPreferences::EnableCCPATracking() { engine::PlayerPrefs::SetInt(CCPANonConsentKey, 0); }
void SetPrivacyPreferences::DisableCCPATracking() { engine::PlayerPrefs::SetInt(CCPANonConsentKey, 1); }

bool SetPrivacyPreferences::AnyNonConsent() {
    return engine::PlayerPrefs::GetInt(GDPRNonConsentKey, 0) +
               engine::PlayerPrefs::GetInt(CCPANonConsentKey, 0) >
           0;
}
