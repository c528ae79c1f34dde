#pragma once

#include "engine/runtime/MonoBehaviour.h"

// The player's privacy choices as the rest of the game asks them. The keys live in the device
// preferences: "PlayerAge" (the age gate's answer; absent counts as an adult), "GDPROut" and
// "CCPAOut" (opted out of the engine's analytics). The opt-outs switch the engine's analytics
// service as a whole.
class CCPA : public engine::MonoBehaviour {
public:
    static constexpr const char* PlayerAgeKey = "PlayerAge";
    static constexpr const char* GDPROutKey = "GDPROut";
    static constexpr const char* CCPAOutKey = "CCPAOut";
    static constexpr int kAdultAge = 16;
    static constexpr int kAgeWhenUnknown = 99;

    static bool isMinor();
    static bool isGDPR();
    static bool isCCPA();
    static bool isGDPRorCCPAOut();

    static void GDPROptOut(bool value);
    static void CCPAOptOut(bool value);
    // Analytics, device statistics and performance reporting follow the two opt-outs.
    static void SetUnityAnalytics();
};
