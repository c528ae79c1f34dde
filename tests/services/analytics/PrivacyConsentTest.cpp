/*
 * Checks how stored privacy choices reach the engine's analytics switches, and how the age gate
 * stores and reports an age. Most tests go through PlayerPrefs integers: a handler or the test
 * itself writes a key, then a static query, the start-up hook or the engine's switches are read
 * back. PrivacyConsentTest supplies two helpers that read three engine switches together, and
 * AgeGateTest builds a small gate with slider, label and button on top of it. SetUp runs once per
 * test, not per table row, so loops whose rows must not see each other's state clear it
 * themselves.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"
#include "services/analytics/AgeGate.h"
#include "services/analytics/CCPA.h"
#include "services/analytics/DisableAnalyticsOnStartup.h"
#include "services/analytics/GDPRPopUp.h"
#include "services/analytics/SetPrivacyPreferences.h"

namespace {

using engine::PlayerPrefs;
using engine::services::AnalyticsLog;
using engine::services::EngineAnalytics;
using engine::services::PerformanceReporting;

class PrivacyConsentTest : public engine::testing::EngineTest {
protected:
    // The two helpers are not each other's negation: both demand that the three switches agree.
    // With events off but device statistics still on, EngineSwitchesOn and EngineSwitchesOff are
    // both false, so a half-switched service fails either check.
    static bool EngineSwitchesOn() {
        return EngineAnalytics::enabled() && EngineAnalytics::deviceStatsEnabled() &&
               PerformanceReporting::enabled();
    }
    static bool EngineSwitchesOff() {
        return !EngineAnalytics::enabled() && !EngineAnalytics::deviceStatsEnabled() &&
               !PerformanceReporting::enabled();
    }
};

TEST_F(PrivacyConsentTest, MinorIsAnAgeBelowSixteenAndAbsentAgeIsAnAdult) {
    // Has to come before the loop, which writes PlayerAge and does not delete it again.
    EXPECT_FALSE(CCPA::isMinor());
    const struct {
        int age;
        bool minor;
    } cases[] = {{15, true}, {16, false}, {0, true}, {99, false}};
    // 15 and 16 lie on the two sides of the limit. A stored 0 counts as a minor while an absent
    // key counts as an adult, so the two must be told apart.
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("PlayerAge", c.age);
        EXPECT_EQ(CCPA::isMinor(), c.minor) << c.age;
    }
}

TEST_F(PrivacyConsentTest, OptOutsSwitchTheEngineServiceAsAWhole) {
    // The service is on only while both opt-outs are false. The steps go through GDPR out alone,
    // neither out, then CCPA out alone, and the switches are read after each change.
    CCPA::GDPROptOut(true);
    EXPECT_TRUE(EngineSwitchesOff());
    EXPECT_EQ(PlayerPrefs::GetInt("GDPROut"), 1);
    CCPA::CCPAOptOut(false);  // GDPR still out
    EXPECT_TRUE(EngineSwitchesOff());
    CCPA::GDPROptOut(false);
    EXPECT_TRUE(EngineSwitchesOn());
    CCPA::CCPAOptOut(true);
    EXPECT_TRUE(CCPA::isCCPA());
    EXPECT_TRUE(CCPA::isGDPRorCCPAOut());
    EXPECT_TRUE(EngineSwitchesOff());
    // A switched-off service drops what it is handed.
    EXPECT_EQ(EngineAnalytics::CustomEvent("Anything"), engine::services::AnalyticsResult::AnalyticsDisabled);
    // Nothing clears the log in this test, so the check also covers the opt-out calls above: they
    // must not record an event of their own.
    EXPECT_TRUE(AnalyticsLog::Records("engine").empty());
}

TEST_F(PrivacyConsentTest, NonConsentHandlersWriteTheirKeys) {
    auto* prefs = engine::GameObject::Create("Privacy")->AddComponent<SetPrivacyPreferences>();
    prefs->DisableGDPRTracking();
    EXPECT_EQ(PlayerPrefs::GetInt("GDPR_NonConsent"), 1);
    EXPECT_TRUE(SetPrivacyPreferences::AnyNonConsent());
    prefs->EnableGDPRTracking();
    prefs->DisableCCPATracking();
    // Read after the CCPA handler has run, so it also shows that refusing one kind leaves the
    // other key alone.
    EXPECT_EQ(PlayerPrefs::GetInt("GDPR_NonConsent"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CCPA_NonConsent"), 1);
    prefs->EnableCCPATracking();
    EXPECT_FALSE(SetPrivacyPreferences::AnyNonConsent());
}

// Each key other than a clear 0 is a refusal: no sum of the two can wrap into consent, and a
// value the panel never writes is not read as consent either.
TEST_F(PrivacyConsentTest, AnythingButAClearZeroIsNonConsent) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The pairs aim at a check that adds the keys: -1 and 1 give exactly 0, which would look like
    // consent, and kMax plus 1 does not fit in 32 bits. Each key has to be judged alone.
    const struct {
        std::optional<int32_t> gdpr, ccpa;  // none: never written
        bool nonConsent;
    } cases[] = {
        {std::nullopt, std::nullopt, false},
        {0, 0, false},
        {0, std::nullopt, false},
        {1, 0, true},
        {kMax, 1, true},
        {kMax, kMax, true},
        {-1, std::nullopt, true},
        {-1, 1, true},
        {std::nullopt, kMin, true},
    };
    for (const auto& c : cases) {
        // Makes "never written" true for the empty optionals. Without it the last row would
        // inherit the -1 that the row before stored for GDPR.
        PlayerPrefs::DeleteAll();
        if (c.gdpr) PlayerPrefs::SetInt("GDPR_NonConsent", *c.gdpr);
        if (c.ccpa) PlayerPrefs::SetInt("CCPA_NonConsent", *c.ccpa);
        EXPECT_EQ(SetPrivacyPreferences::AnyNonConsent(), c.nonConsent)
            << c.gdpr.value_or(-99) << " / " << c.ccpa.value_or(-99);
    }
    // A value of another kind is no choice the panel wrote.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("GDPR_NonConsent", "0");
    EXPECT_TRUE(SetPrivacyPreferences::AnyNonConsent());
    PlayerPrefs::DeleteAll();
    // 0.0 equals 0 as a number, so the refusal has to come from the kind of the stored value.
    PlayerPrefs::SetFloat("CCPA_NonConsent", 0.0f);
    EXPECT_TRUE(SetPrivacyPreferences::AnyNonConsent());
}

// Start-up: the non-consent keys and the minor test limit tracking; the opt-outs chosen in an
// earlier run are applied to the service's switches again.
TEST_F(PrivacyConsentTest, StartUpAppliesLimitAndOptOuts) {
    // The two results are independent: a row that limits tracking leaves the switches on, and an
    // opt-out switches off without limiting. The last row shows that a key being present is not
    // enough; its value decides.
    const struct {
        const char* key;
        int value;
        bool limited;
        bool switchedOff;
    } cases[] = {
        {nullptr, 0, false, false},           {"GDPR_NonConsent", 1, true, false},
        {"CCPA_NonConsent", 1, true, false},  {"PlayerAge", 12, true, false},
        {"GDPROut", 1, false, true},          {"CCPAOut", 1, false, true},
        {"GDPR_NonConsent", 0, false, false},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        // The switches are static state, apart from the preferences, so one row's outcome would
        // otherwise be the next row's starting point.
        EngineAnalytics::Reset();
        if (c.key != nullptr) PlayerPrefs::SetInt(c.key, c.value);
        DisableAnalyticsOnStartup::OnRuntimeMethodLoad();
        EXPECT_EQ(EngineAnalytics::limitUserTracking(), c.limited) << (c.key ? c.key : "none");
        EXPECT_EQ(EngineSwitchesOff(), c.switchedOff) << (c.key ? c.key : "none");
    }
}

TEST_F(PrivacyConsentTest, GdprPanelShowsUntilAccepted) {
    auto* popupObject = engine::GameObject::Create("GDPR");
    auto* panel = engine::GameObject::Create("Panel");
    panel->SetActive(false);
    auto* popup = popupObject->AddComponent<GDPRPopUp>();
    popup->GDPRChild = panel;
    EXPECT_FALSE(popup->IsGDPROn());
    popup->SetGDPRStatus(true);
    EXPECT_TRUE(popup->IsGDPROn());
    popup->AcceptAndKill();
    EXPECT_FALSE(popup->IsGDPROn());
    EXPECT_EQ(PlayerPrefs::GetInt("HasShowngGDPR"), 1);
}

class AgeGateTest : public PrivacyConsentTest {
protected:
    void SetUp() override {
        PrivacyConsentTest::SetUp();
        auto* root = engine::GameObject::Create("AgeGate");
        gate = root->AddComponent<AgeGate>();
        gate->ageSlider = engine::GameObject::Create("Slider")->AddComponent<engine::ui::Slider>();
        // The range is set before a value is chosen, so that 65 and 70 lie inside it and reach the
        // gate unchanged.
        gate->ageSlider->SetMinValue(0);
        gate->ageSlider->SetMaxValue(100);
        gate->ageTxt = engine::GameObject::Create("Label")->AddComponent<engine::ui::Text>();
        gate->okButton = engine::GameObject::Create("Ok");
    }
    // SetAgeText is called by hand because the fixture connects no listener to the slider.
    void Choose(float value) {
        gate->ageSlider->SetValue(value);
        gate->SetAgeText();
    }
    AgeGate* gate = nullptr;
};

TEST_F(AgeGateTest, ShowsItselfOnStart) {
    RunFrames(1);
    EXPECT_EQ(AnalyticsLog::Records("engine", "standardEvent").at(0).name, "AgeGate_Show");
}

TEST_F(AgeGateTest, LabelButtonStoredAgeAndEventAge) {
    // The stored age is the chosen one, cut to whole years (30.9 becomes 30), while the event age
    // is kept within 12 to 65: 5 is reported as 12 and 70 as 65. Only exactly 65 is labelled
    // "65+". At 0 the button is hidden, yet a direct SetAge still stores 0.
    const struct {
        float slider;
        const char* label;
        bool okShown;
        int stored;
        int eventAge;
    } cases[] = {
        {0, "- -", false, 0, 12}, {65, "65+", true, 65, 65},   {70, "70", true, 70, 65},
        {5, "5", true, 5, 12},    {30.9f, "30", true, 30, 30},
    };
    for (const auto& c : cases) {
        // Leaves just this row's event in the log, which the size check below relies on.
        AnalyticsLog::Reset();
        Choose(c.slider);
        EXPECT_EQ(gate->ageTxt->text(), c.label) << c.slider;
        EXPECT_EQ(gate->okButton->activeSelf(), c.okShown) << c.slider;
        gate->SetAge();
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerAge"), c.stored) << c.slider;
        auto sets = AnalyticsLog::Records("engine", "standardEvent");
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].name, "AgeGate_Set");
        EXPECT_EQ(sets[0].data["age"], c.eventAge) << c.slider;
    }
}

}  // namespace
