/*
 * Checks the events sent through the engine's analytics: how parameters become a table, when
 * sending stops, what is echoed to the log, and which events go out once. Cases send directly or
 * let tracking components run for a few frames, then read the names and tables from AnalyticsLog.
 * The once-only cases also look at what is stored in preferences or saves, as that is what holds
 * an event back later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/tutorial/SenderEvent.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/CCPA.h"
#include "services/analytics/LoadMainSceneTracking.h"
#include "services/analytics/SessionTracking.h"
#include "tests/services/ServicesFixture.h"

namespace {

using engine::services::AnalyticsLog;

class AnalyticsManagerTest : public services_test::ServicesTest {
protected:
    // Needs at least one engine event in the log, as it takes the last record without checking.
    static nlohmann::ordered_json LastTable() { return AnalyticsLog::Records("engine").back().data; }
};

TEST_F(AnalyticsManagerTest, ParametersBecomeATableAndADuplicateIsSkipped) {
    // Text wins over the number, so seed is "carrot" and not 9; price has empty text and falls
    // back to 2.5. The second seed is dropped and the first value stays.
    AnalyticsManager::SendCustomEvent(
        "Buy_Seed", std::vector<AnalyticParameter>{
                        {"seed", "carrot", 9.0f}, {"price", "", 2.5f}, {"seed", "beet", 0.0f}});
    ASSERT_EQ(EngineNames(), (std::vector<std::string>{"Buy_Seed"}));
    EXPECT_EQ(LastTable().dump(), R"({"seed":"carrot","price":2.5})");
    ExpectLog("the parameter seed is given twice");
}

// No gate of its own: the non-consent keys do not stop it, the engine service's switch does.
TEST_F(AnalyticsManagerTest, SentWhateverTheNonConsentKeysSayUntilOptedOut) {
    engine::PlayerPrefs::SetInt("GDPR_NonConsent", 1);
    engine::PlayerPrefs::SetInt("PlayerAge", 10);
    AnalyticsManager::SendCustomEvent("Unlocked_Level");
    EXPECT_EQ(EngineNames().size(), 1u);
    // The count staying at 1 after this shows that the opt-out stopped the second send.
    CCPA::GDPROptOut(true);
    AnalyticsManager::SendCustomEvent("Unlocked_Level");
    EXPECT_EQ(EngineNames().size(), 1u);
}

TEST_F(AnalyticsManagerTest, BuildLogEchoesWhenConfigured) {
    // Written before the first event is sent, so the setting is there when the log line is built.
    WriteAsset("AnalyticsConfig", R"({"ShowBuildLog": true})");
    AnalyticsManager::SendCustomEvent("Plain");
    AnalyticsManager::SendCustomEvent("Table", nlohmann::ordered_json{{"a", 1}, {"b", "x"}});
    AnalyticsManager::SendCustomEvent("Empty", nlohmann::ordered_json::object());
    ExpectLog("Send *Plain* event. Time: 0. ");
    // The bytes C2 A0 are a no-break space in UTF-8; retyping them as an ordinary space would
    // break the match. An empty table still prints its braces.
    ExpectLog(" Parameters\xC2\xA0{( a,1 ) ( b,x ) } ");
    ExpectLog("Send *Empty* event. Time: 0.  Parameters\xC2\xA0{} ");
}

TEST_F(AnalyticsManagerTest, FirstSessionSendsGameStartOncePerInstall) {
    engine::GameObject::Create("Tracking")->AddComponent<SessionTracking>();
    RunFrames(3);
    EXPECT_EQ(EngineNames(), (std::vector<std::string>{"GameStart"}));
    EXPECT_EQ(LastTable()["Version"], engine::Application::version());
    // The stored count runs one ahead: 2 after the first session and 3 after the second.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalSessions"), 2);
    engine::GameObject::Create("Again")->AddComponent<SessionTracking>();  // a scene reload
    RunFrames(3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalSessions"), 2);
    // Saved before the simulated restart so that the count is there for the second run to read.
    engine::PlayerPrefs::Save();

    SimulateRestart();
    engine::GameObject::Create("Tracking")->AddComponent<SessionTracking>();
    RunFrames(3);
    EXPECT_TRUE(EngineNames().empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalSessions"), 3);
}

TEST_F(AnalyticsManagerTest, MainSceneSenderFiresOncePerRunAndRemembers) {
    // Builds what a main scene load would: a sender and the tracker that fires it. Calling it
    // twice without a restart stands for loading the scene again.
    auto make = [] {
        auto* object = engine::GameObject::Create("MainScene");
        auto* sender = object->AddComponent<SenderEvent>();
        sender->eventName = "Tutorial:Tutorial_Step_Sent";
        sender->parameters = {{"step", "first", 0.0f}};
        object->AddComponent<LoadMainSceneTracking>()->eventSender = sender;
        return sender;
    };
    SenderEvent* sender = make();
    RunFrames(2);
    make();
    RunFrames(2);
    EXPECT_EQ(EngineNames(), (std::vector<std::string>{"Tutorial_Step_Sent"}));
    EXPECT_EQ(LastTable()["step"], "first");
    // The saved flag uses the full name with its prefix, while the event sent carries just the
    // part after the colon.
    EXPECT_TRUE(
        DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>("Tutorial:Tutorial_Step_Sent", false));
    sender->SendEvent();  // one-time: the flag is set
    EXPECT_EQ(EngineNames().size(), 1u);
    // With OneTimeEvent off the saved flag no longer holds the event back.
    sender->OneTimeEvent = false;
    sender->SendEvent();
    EXPECT_EQ(EngineNames().size(), 2u);
    // This name sends nothing even with OneTimeEvent off, so the count stays at 2.
    sender->eventName = "Nowhere:Nothing";
    sender->SendEvent();
    EXPECT_EQ(EngineNames().size(), 2u);
}

}  // namespace
