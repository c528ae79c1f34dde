#pragma once

#include "engine/runtime/MonoBehaviour.h"

// Button handlers of the consent panel and the opt-out popups: consent or refusal of tracking
// under each rule, kept in "GDPR_NonConsent" and "CCPA_NonConsent" (1 = refused). The backend's
// consent gate reads them on every event.
class SetPrivacyPreferences : public engine::MonoBehaviour {
public:
    static constexpr const char* GDPRNonConsentKey = "GDPR_NonConsent";
    static constexpr const char* CCPANonConsentKey = "CCPA_NonConsent";

    void EnableGDPRTracking();
    void DisableGDPRTracking();
    void EnableCCPATracking();
    void DisableCCPATracking();

    // Refused under either rule: a key that holds anything but 0 counts as a refusal.
    static bool AnyNonConsent();
};
