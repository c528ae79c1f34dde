/*
 * Checks the backend analytics component from queueing before start to the events, user
 * properties, database, messaging and remote config that follow it. Events sent early wait in a
 * static queue; once the dependency check answers, OnOpenApp goes first and the queue follows.
 * Consent is read from preferences and decides whether an event is taken at all, so several cases
 * set keys before sending. Sharing and tutorial progress are driven through their own classes to
 * show that their events reach the same backend. Cases read results from the service logs and need
 * a few frames run for the start to finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "engine/render/BackgroundPngEncoder.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/Backend.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/services/ShareSheet.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "progression/tutorial/TutorialManager.h"
#include "services/analytics/AnalyticsUserId.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/SetPrivacyPreferences.h"
#include "services/analytics/ToolAnalitycsManager.h"
#include "services/sharing/ShareManager.h"
#include "services/sharing/VKSTakeScreenshotAndShare.h"
#include "tests/services/ServicesFixture.h"

namespace {

using engine::PlayerPrefs;
using engine::services::AnalyticsLog;
using engine::services::BackendAnalytics;
using engine::services::BackendDatabase;
using P = FirebaseManager::Parameter;

class FirebaseManagerTest : public services_test::ServicesTest {
protected:
    // The database flag is set after the component is added but before any frame runs, so it is in
    // place when the start happens.
    FirebaseManager* Start(bool withDatabase = false) {
        auto* object = engine::GameObject::Create("Firebase");
        auto* manager = object->AddComponent<FirebaseManager>();
        manager->usesDatabase = withDatabase;
        RunFrames(2);  // the dependency check answers on a later frame
        return manager;
    }
};

TEST_F(FirebaseManagerTest, UserIdFromTheDeviceIdentifier) {
    // Dashes are missing from the result but still count as positions while the characters are
    // reordered: "abcdef" gives "acebdf", yet "ab-cd-ef" gives "adebfc". Stripping dashes first
    // would change the ids of such devices. An identifier of dashes alone gives an empty id.
    const struct {
        const char* device;
        const char* id;
    } cases[] = {
        {"12345678", "13572846"}, {"ab-cd", "adcb"}, {"abcdef", "acebdf"},
        {"ab-cd-ef", "adebfc"},   {"---", ""},       {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AnalyticsUserId::FromDeviceId(c.device), c.id) << c.device;
}

// The consent table for backend events, engine events sent through the backend component,
// and the engine's own sender (which has no gate of its own).
TEST_F(FirebaseManagerTest, ConsentTable) {
    // The age limit lies between 15 and 16. The two opt-out keys on their own don't close this
    // gate, and a non-consent key stored as 0 counts the same as no key.
    const struct {
        const char* key;
        int value;
        bool backend;
        bool engineViaBackend;
    } cases[] = {
        {nullptr, 0, true, true},
        {"GDPR_NonConsent", 1, false, false},
        {"CCPA_NonConsent", 1, false, false},
        {"PlayerAge", 15, false, false},
        {"PlayerAge", 16, true, true},
        {"GDPROut", 1, true, true},
        {"CCPAOut", 1, true, true},
        {"GDPR_NonConsent", 0, true, true},
    };
    for (const auto& c : cases) {
        // Each row starts from empty preferences, or a refusal from one row would block the rows
        // after it.
        PlayerPrefs::DeleteAll();
        AnalyticsLog::Reset();
        if (c.key != nullptr) PlayerPrefs::SetInt(c.key, c.value);
        const std::string label = c.key ? std::string(c.key) + "=" + std::to_string(c.value) : "none";
        EXPECT_EQ(FirebaseManager::IsEnabled(), c.backend) << label;
        // The queue is not emptied between rows, so the check is on growth. The component isn't
        // started here, which is why an accepted event lands in the queue.
        const size_t queued = FirebaseManager::FIFOEvents().size();
        FirebaseManager::SendEvents("ShareIntent");
        EXPECT_EQ(FirebaseManager::FIFOEvents().size(), queued + (c.backend ? 1 : 0)) << label;
        FirebaseManager::SendUnityAnalitics("AppStart");
        EXPECT_EQ(AnalyticsLog::Records("engine").size(), c.engineViaBackend ? 1u : 0u) << label;
    }
}

TEST_F(FirebaseManagerTest, EventsQueuedBeforeStartFollowOnOpenAppInOrder) {
    DuvorOvudoreva::SaveManager::SetPersistentVariable("System", "Level", 4);
    FirebaseManager::SendEvents("ShareIntent", {P("UIToShare", 2)});
    // Moves the clock 5 s on, so the two queued events must carry different times.
    SetDeviceClock(engine::DateTime(2026, 6, 15, 12, 0, 5, engine::DateTimeKind::Local),
                   engine::TimeSpan::Zero);
    FirebaseManager::SendEvents("AdPlacement_Video", {P("PlacementName", "FreeCrop")});
    ASSERT_EQ(FirebaseManager::FIFOEvents().size(), 2u);
    EXPECT_TRUE(Backend().empty());

    // The start comes at 12:01:00, later than both events, which separates time of sending from
    // time of delivery.
    SetDeviceClock(engine::DateTime(2026, 6, 15, 12, 1, 0, engine::DateTimeKind::Local),
                   engine::TimeSpan::Zero);
    Start();
    ASSERT_TRUE(FirebaseManager::AnalyticsInitialized());
    EXPECT_EQ(FirebaseManager::UserID(), "13572846");
    EXPECT_EQ(BackendNames(), (std::vector<std::string>{"OnOpenApp", "ShareIntent", "AdPlacement_Video"}));
    const auto events = Backend();
    EXPECT_EQ(ParameterNames(events[1]),
              (std::vector<std::string>{"timeStamp", "Level", "userID", "UIToShare"}));
    // Queued events keep the time at which they were sent, while OnOpenApp, made during the start,
    // has 12:01:00.
    EXPECT_EQ(Param(events[1], "timeStamp"), "2026-06-15 12:00:00.0000000");
    EXPECT_EQ(Param(events[2], "timeStamp"), "2026-06-15 12:00:05.0000000");
    EXPECT_EQ(Param(events[1], "Level"), "4");
    // The user id was not known when this event was queued, and it isn't filled in on delivery;
    // OnOpenApp already has it.
    EXPECT_EQ(Param(events[1], "userID"), "");
    EXPECT_EQ(Param(events[1], "UIToShare"), 2);
    EXPECT_EQ(Param(events[0], "userID"), "13572846");
    EXPECT_EQ(Param(events[0], "timeStamp"), "2026-06-15 12:01:00.0000000");
    EXPECT_TRUE(FirebaseManager::FIFOEvents().empty());
    ExpectLog("Firebase Analitics Initialized");
}

// Sharing a given picture opens the share sheet with the project's text and tells the backend
// which piece of the interface shared it.
TEST_F(FirebaseManagerTest, ASharedPictureSendsShareIntentWithItsInterfaceId) {
    Start();
    auto* share = engine::GameObject::Create("Share")->AddComponent<ShareManager>();
    // The default text comes from this component's toShare, so it has to be assigned before
    // sharing.
    share->mainScreenshot =
        engine::GameObject::Create("FullScreen")->AddComponent<VKSTakeScreenshotAndShare>();
    share->ShareMediaDefaultMessage(std::make_shared<engine::Texture2D>(4, 4), 3);
    // The picture is encoded off the frame; the sheet opens at the frame after.
    engine::BackgroundPngEncoder::WaitAll();
    RunFrames(1);
    ASSERT_EQ(engine::services::ShareSheet::opened().size(), 1u);
    EXPECT_EQ(engine::services::ShareSheet::opened()[0].request.text, share->mainScreenshot->toShare);
    std::vector<engine::services::AnalyticsRecord> intents;
    for (const auto& record : Backend())
        if (record.name == "ShareIntent") intents.push_back(record);
    // Exactly one intent is sent, and the common parameters come ahead of the event's own.
    ASSERT_EQ(intents.size(), 1u);
    EXPECT_EQ(ParameterNames(intents[0]),
              (std::vector<std::string>{"timeStamp", "Level", "userID", "UIToShare"}));
    EXPECT_EQ(Param(intents[0], "UIToShare"), 3);
}

TEST_F(FirebaseManagerTest, HubToolManagerHandsOutTheComponentOnceStarted) {
    auto* object = engine::GameObject::Create("Firebase");
    auto* manager = object->AddComponent<FirebaseManager>();
    auto* tool = object->AddComponent<ToolAnalitycsManager>();
    tool->firAnalytics = manager;
    tool->Init();
    // Init has run but the start has not finished, so the component is withheld; after two frames
    // the same call returns it.
    EXPECT_EQ(tool->FirAnalytics(), nullptr);
    RunFrames(2);
    EXPECT_EQ(tool->FirAnalytics(), manager);
    EXPECT_EQ(FirebaseManager::Instance(), manager);
    // A single OnOpenApp shows that Init and the component's own start did not each start the
    // backend.
    EXPECT_EQ(BackendNames(), (std::vector<std::string>{"OnOpenApp"}));  // started once
}

TEST_F(FirebaseManagerTest, StartSetsUserPropertiesAndSendsEngineAppStart) {
    // Set before the start, because the time zone is written as a user property then; minus five
    // hours appears as "-05:00:00".
    SetUtcOffset(engine::TimeSpan::FromHours(-5));
    Start();
    EXPECT_EQ(BackendAnalytics::userId(), "13572846");
    EXPECT_EQ(BackendAnalytics::UserProperty("sign_up_method"), "Google");
    EXPECT_EQ(BackendAnalytics::UserProperty("userTimeZone"), "-05:00:00");
    // Holds the engine service's user id, which differs from the backend's own id, so records of
    // the two can be matched.
    EXPECT_EQ(BackendAnalytics::UserProperty("unityAnaliticsUserID"),
              engine::services::EngineAnalytics::userId());
    EXPECT_TRUE(BackendAnalytics::UserProperty("Language").has_value());
    EXPECT_EQ(BackendAnalytics::sessionTimeout(), engine::TimeSpan::FromMinutes(30));
    EXPECT_EQ(EngineNames(), (std::vector<std::string>{"AppStart"}));
}

TEST_F(FirebaseManagerTest, RefusalBeforeStartStartsNothing) {
    PlayerPrefs::SetInt("GDPR_NonConsent", 1);
    // Asks for the database as well, to show that a refusal keeps it from starting too.
    Start(true);
    EXPECT_FALSE(FirebaseManager::AnalyticsInitialized());
    EXPECT_FALSE(FirebaseManager::DatabaseInitialized());
    EXPECT_TRUE(Backend().empty());
    // Not even the user id may reach the backend under a refusal.
    EXPECT_TRUE(AnalyticsLog::Records("backend", "userId").empty());
}

TEST_F(FirebaseManagerTest, RefusalAfterStartSwitchesCollectionOffUntilConsentReturns) {
    Start();
    auto* privacy = engine::GameObject::Create("Privacy")->AddComponent<SetPrivacyPreferences>();
    privacy->DisableCCPATracking();
    // This event is dropped and not held back: once consent returns, the log has a single
    // OnFocusApp, the one sent afterwards.
    FirebaseManager::SendEvents("OnFocusApp");
    EXPECT_FALSE(BackendAnalytics::collectionEnabled());
    EXPECT_EQ(BackendNames(), (std::vector<std::string>{"OnOpenApp"}));
    privacy->EnableCCPATracking();
    FirebaseManager::SendEvents("OnFocusApp");
    EXPECT_TRUE(BackendAnalytics::collectionEnabled());
    EXPECT_EQ(BackendNames(), (std::vector<std::string>{"OnOpenApp", "OnFocusApp"}));
}

TEST_F(FirebaseManagerTest, QueueBeforeStartIsCappedOldestFirst) {
    // With room for three, sending a to e pushes out a and b and leaves c at the front. The two
    // drops write one log line between them.
    engine::Settings::Set("backend.queueLimit", 3);
    for (const char* name : {"a", "b", "c", "d", "e"}) FirebaseManager::SendEvents(name);
    ASSERT_EQ(FirebaseManager::FIFOEvents().size(), 3u);
    EXPECT_EQ(FirebaseManager::FIFOEvents().front().name, "c");
    EXPECT_EQ(CountLog("queue is full"), 1);
    // The dependency check is made to fail, so the start ends in an error and the queued events
    // don't go out.
    engine::services::BackendApp::ScriptDependencyStatus(
        engine::services::DependencyStatus::UnavailableMissing);
    Start();
    ExpectLog("Could not resolve all Firebase dependencies: UnavailableMissing", engine::LogType::Error);
    EXPECT_FALSE(FirebaseManager::AnalyticsInitialized());
    EXPECT_TRUE(Backend().empty());
}

TEST_F(FirebaseManagerTest, DatabaseWritesOnlyAllowedPreferenceKeys) {
    // CollectionN and GDPROut are listed on purpose: being on the list is not enough for them, as
    // neither is written below. Other is refused for not being listed.
    engine::Settings::Set("backend.databasePreferenceKeys",
                          nlohmann::json::array({"Age", "CollectionN", "GDPROut"}));
    Start(true);
    ASSERT_TRUE(FirebaseManager::DatabaseInitialized());
    // Gives the key a known value, so an overwrite from the database would be seen.
    PlayerPrefs::SetString("CollectionN", "[]");
    // The path uses the device identifier as it stands and not the reordered user id.
    BackendDatabase::SetValue(
        "Users/12345678",
        {{"Firebase", {{"Age", "30"}, {"CollectionN", "evil"}, {"GDPROut", "0"}, {"Other", "x"}}},
         {"Extra", {{"k", "v"}}}});
    RunFrames(2);
    EXPECT_EQ(PlayerPrefs::GetString("Age"), "30");
    // An accepted key is stored in preferences and also passed on as a user property.
    EXPECT_EQ(BackendAnalytics::UserProperty("Age"), "30");
    EXPECT_EQ(PlayerPrefs::GetString("CollectionN"), "[]");
    EXPECT_FALSE(PlayerPrefs::HasKey("GDPROut"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Other"));
    // Counted before the repeated write, so the comparison shows whether an equal value is sent on
    // again.
    const size_t properties = AnalyticsLog::Records("backend", "userProperty").size();
    BackendDatabase::SetValue("Users/12345678/Firebase/Age", "30");  // unchanged: not sent again
    RunFrames(2);
    EXPECT_EQ(AnalyticsLog::Records("backend", "userProperty").size(), properties);
    BackendDatabase::RaiseError("Users/12345678", "Permission denied");
    RunFrames(2);
    ExpectLog("Permission denied", engine::LogType::Error);
}

TEST_F(FirebaseManagerTest, DebugLogKeepsWholeLinesWithinTheLimit) {
    auto* manager = Start();
    // The old line takes the limit minus 9 with its newline, and the new one adds 14, which is 5
    // over. The old line is dropped whole instead of being cut by 5 characters.
    manager->logText = std::string(FirebaseManager::kMaxLogSize - 10, 'a') + "\n";
    manager->DebugLog("0123456789abc");
    EXPECT_LE(manager->logText.size(), static_cast<size_t>(FirebaseManager::kMaxLogSize));
    EXPECT_EQ(manager->logText, "0123456789abc\n");
}

TEST_F(FirebaseManagerTest, FocusAndTaskOutcomes) {
    auto* manager = Start();
    // Losing focus adds no event here, as no tutorial block has been finished; coming back adds
    // OnFocusApp.
    engine::Application::SimulateFocus(false);
    engine::Application::SimulateFocus(true);
    EXPECT_EQ(BackendNames(), (std::vector<std::string>{"OnOpenApp", "OnFocusApp"}));
    engine::services::BackendTask faulted{engine::services::BackendTask::Status::Faulted, {"no network"}};
    // The result is true for a completed task and false for a faulted or cancelled one. A fault
    // logs the task's name and then its error text.
    EXPECT_FALSE(manager->LogTaskCompletion(faulted, "SubscribeAsync"));
    ExpectLog("SubscribeAsync encounted an error.");
    ExpectLog("no network");
    EXPECT_TRUE(manager->LogTaskCompletion({engine::services::BackendTask::Status::Completed, {}}, "X"));
    EXPECT_FALSE(manager->LogTaskCompletion({engine::services::BackendTask::Status::Canceled, {}}, "Y"));
    ExpectLog("Y canceled.");
}

TEST_F(FirebaseManagerTest, MessagingAndRemoteConfigStart) {
    auto* object = engine::GameObject::Create("Firebase");
    auto* manager = object->AddComponent<FirebaseManager>();
    // Both flags are set before the first frame, so the start sees them.
    manager->usesMessaging = true;
    manager->usesRemoteConfig = true;
    RunFrames(3);
    EXPECT_TRUE(FirebaseManager::MessagingInitialized());
    EXPECT_TRUE(FirebaseManager::RemoteConfigInitialized());
    EXPECT_EQ(engine::services::BackendMessaging::topics(), (std::vector<std::string>{"TestTopic"}));
    ExpectLog("SubscribeAsync completed");
    ExpectLog("RequestPermissionAsync completed");
    ExpectLog("RemoteConfig configured and ready!");
    // Reads a value without any fetch from the case itself, so the key has its value once the
    // start is done.
    EXPECT_EQ(engine::services::BackendRemoteConfig::GetValue("config_test_int"), 1);
    engine::services::BackendMessage message;
    message.from = "sender";
    // The last field is the channel id, which is optional and is logged when present.
    message.notification = engine::services::BackendNotification{"Hi", "Body", std::string("news")};
    engine::services::BackendMessaging::Deliver(message);
    ExpectLog("android channel_id: news");
    ExpectLog("from: sender");
}

TEST_F(FirebaseManagerTest, TutorialFinishedFlagReportsTheLastFinishedBlock) {
    auto* manager = Start();
    const engine::Guid flag(services_test::kFinishedTuto);
    // Writing the flag triggers the report even when the value is false; with no finished block it
    // leaves a preference key but no event.
    DuvorOvudoreva::SaveManager::SetPersistentVariable(flag, false);
    EXPECT_TRUE(PlayerPrefs::HasKey("ApplicationQuitPause"));  // no block finished yet: nothing sent
    EXPECT_EQ(BackendNames(), (std::vector<std::string>{"OnOpenApp"}));

    // The block is built with 4 but its order is set to 3, and the event's stepTutorial is the
    // order.
    TutorialBlock block(4);
    block.order = 3;
    TutorialManager::UpdateLastFinishedBlock(&block);
    // Each step here can send one FTUE: this focus loss gives complete "false", setting the flag
    // gives "true", and the second focus loss adds nothing.
    engine::Application::SimulateFocus(false);  // tutorial still open: its progress goes out
    DuvorOvudoreva::SaveManager::SetPersistentVariable(flag, true);
    engine::Application::SimulateFocus(false);  // finished: nothing more
    const auto events = Backend();
    ASSERT_EQ(BackendNames(), (std::vector<std::string>{"OnOpenApp", "FTUE", "FTUE"}));
    EXPECT_EQ(Param(events[1], "complete"), "false");
    EXPECT_EQ(Param(events[2], "complete"), "true");
    EXPECT_EQ(Param(events[2], "stepTutorial"), 3);
    // Stored once the finished tutorial has been reported, next to the event itself.
    EXPECT_EQ(PlayerPrefs::GetString("tutorialTracking"), "true");

    // The clock has stood still up to here, so moving it to 12:00:30 makes both durations 30 s.
    SetDeviceClock(engine::DateTime(2026, 6, 15, 12, 0, 30, engine::DateTimeKind::Local),
                   engine::TimeSpan::Zero);
    manager->AppStartEvent();
    const auto start = Backend().back();
    // The backend event starts with a small letter, unlike the engine's AppStart, so a search by
    // name has to tell them apart.
    EXPECT_EQ(start.name, "appStart");
    EXPECT_DOUBLE_EQ(Param(start, "loadingTime").get<double>(), 30.0);
    EXPECT_DOUBLE_EQ(Param(start, "time_since_last_session").get<double>(), 30.0);
}

}  // namespace
