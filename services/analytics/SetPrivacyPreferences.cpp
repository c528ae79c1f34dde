#include "services/analytics/SetPrivacyPreferences.h"

#include "engine/storage/PlayerPrefs.h"

void SetPrivacyPreferences::EnableGDPRTracking() { engine::PlayerPrefs::SetInt(GDPRNonConsentKey, 0); }
void SetPrivacyPreferences::DisableGDPRTracking() { engine::PlayerPrefs::SetInt(GDPRNonConsentKey, 1); }
void SetPrivacyPreferences::EnableCCPATracking() { engine::PlayerPrefs::SetInt(CCPANonConsentKey, 0); }
void SetPrivacyPreferences::DisableCCPATracking() { engine::PlayerPrefs::SetInt(CCPANonConsentKey, 1); }

namespace {

// Only a clear 0 is consent: the panel writes 0 or 1, so any other number, or a value of another
// kind, is no choice we can read as consent. A key never written is no refusal.
bool Refused(const char* key) {
    return engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetInt(key, 1) != 0;
}

}  // namespace

bool SetPrivacyPreferences::AnyNonConsent() {
    return Refused(GDPRNonConsentKey) || Refused(CCPANonConsentKey);
}
