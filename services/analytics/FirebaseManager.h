#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/DateTime.h"
#include "engine/base/Guid.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/services/Backend.h"

// The game's bridge to the mobile backend: analytics events and user properties, messaging, the
// realtime-database listener and the remote-configuration defaults. SendEvents is the one road
// every backend analytics event takes; every sender first asks the consent gate. Events sent
// before analytics have started wait in a queue (capped; the oldest go first) and are logged,
// in order, right after "OnOpenApp". Main thread only.
class FirebaseManager : public engine::MonoBehaviour {
public:
    using Parameter = engine::services::BackendParameter;
    struct QueuedEvent {
        std::string name;
        std::vector<Parameter> parameters;
    };

    static constexpr int kMaxLogSize = 16382;
    static constexpr int kDefaultQueueLimit = 500;
    static constexpr const char* ApplicationQuitPauseKey = "ApplicationQuitPause";
    static constexpr const char* TutorialTrackingKey = "tutorialTracking";

    static FirebaseManager* Instance();
    static const std::string& UserID();
    static bool AnalyticsInitialized();
    static bool MessagingInitialized();
    static bool DatabaseInitialized();
    static bool RemoteConfigInitialized();
    static const std::vector<QueuedEvent>& FIFOEvents();

    // Consent: neither non-consent key set and not a minor. Read anew on every call.
    static bool IsEnabled();
    static void SendEvents(std::string_view eventName);
    static void SendEvents(std::string_view eventName, const std::vector<Parameter>& parameters);
    // To the engine's own analytics service, when the gate allows; nothing queued or added.
    static void SendUnityAnalitics(std::string_view eventName);
    static void SendUnityAnalitics(std::string_view eventName, const engine::Vector3& data);
    static void SendUnityAnalitics(std::string_view eventName, const nlohmann::ordered_json& data);
    static void FTUE();
    static void SubscribeNotification(std::string_view topic);
    static void UnsubscribeNotification(std::string_view topic);

    // Scene settings.
    engine::services::DependencyStatus dependencyStatus =
        engine::services::DependencyStatus::UnavailableOther;
    bool usesMessaging = false;
    bool usesAnalytics = true;
    bool usesDatabase = false;
    bool usesRemoteConfig = false;
    std::string topic = "TestTopic";
    engine::DateTime startingAppTime;
    std::string logText;
    engine::Vector2 controlsScrollViewVector;
    engine::Vector2 scrollViewVector;
    engine::Guid FinishedTuto{"91e28a3b-9a88-47c6-8d8c-975327751534"};

    void InitFirebase();
    void InitializeAnalitics();
    void InitializeMessaging();
    virtual void InitializeDatabase();
    void InitializeRemoteConfig();
    void AppStartEvent();
    void SendEvent(std::string_view eventName, std::string_view subName, float value);
    void EventLogin();
    void GroupJoin(std::string_view groupName);
    void SetUserProperty(std::string_view property, std::string_view value);
    void ToggleTokenOnInit();
    bool LogTaskCompletion(const engine::services::BackendTask& task, std::string_view operation);
    void DebugLog(std::string_view s);

    void HandleValueChanged(const engine::services::ValueChangedEventArgs& args);
    void OnMessageReceived(const engine::services::BackendMessage& message);
    virtual void OnTokenReceived(const std::string& token);

    // The preference keys the database may write: those named in the setting
    // "backend.databasePreferenceKeys", never the save, the consent or the QA keys.
    static bool IsWritablePreferenceKey(std::string_view key);

protected:
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static bool Gate();
    void ReportUnfinishedTutorial();
    std::string DatabasePath() const;
};
