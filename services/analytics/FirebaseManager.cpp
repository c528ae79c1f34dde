/*
 * Connects the game to the backend's services and keeps what they share in one file-level State,
 * so the static senders need no component. Waking starts an asynchronous dependency check, whose
 * callback starts the services that the scene settings ask for. Until analytics run, SendEvents
 * stores finished events in a queue, which InitializeAnalitics later empties. Gate reads consent
 * anew at each backend send, while direct senders such as SendEvent log at once and do not queue.
 * Database values pass from HandleValueChanged through a key filter into the preferences and on as
 * user properties.
 */
#include "services/analytics/FirebaseManager.h"

#include <algorithm>
#include <cmath>

#include "core/save/SaveManager.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/SystemClock.h"
#include "engine/runtime/Ref.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/services/SystemInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "presentation/localisation/LanguageDetect.h"
#include "progression/tutorial/TutorialManager.h"
#include "services/analytics/AnalyticsUserId.h"
#include "services/analytics/CCPA.h"
#include "services/analytics/SetPrivacyPreferences.h"

namespace {

using engine::services::BackendAnalytics;
using engine::services::BackendDatabase;
using engine::services::BackendMessaging;
using engine::services::BackendTask;

// Belongs to the process and not to a component, so it survives a scene change; the reset hook
// below puts the whole of it back to these defaults.
struct State {
    engine::Ref<FirebaseManager> instance;
    std::string userId;
    bool analytics = false;
    bool messaging = false;
    bool database = false;
    bool remoteConfig = false;
    std::vector<FirebaseManager::QueuedEvent> queue;
    bool queueOverflowLogged = false;
    // True while Gate holds collection off after a refusal; it tells Gate whether there is a
    // change to pass on.
    bool collectionOffForConsent = false;
};

// Built on first use, so code that runs during static initialisation can already reach it.
State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<FirebaseManager>(), [] { S() = State{}; }};

// Goes through the component when there is one, so that the line also lands in its logText;
// otherwise only the engine's log gets it.
void Log(std::string_view text) {
    if (FirebaseManager* manager = FirebaseManager::Instance()) {
        manager->DebugLog(text);
    } else {
        engine::Debug::Log(text);
    }
}

// Keys a remote document must never reach: the save, the privacy choices and the QA tools' own.
bool IsProtectedKey(std::string_view key) {
    // Whole names, compared exactly and with case.
    static const char* const exact[] = {
        "CollectionN",     "CollectionN_Damaged", "Collection", "OldCollection",
        "GDPR_NonConsent", "CCPA_NonConsent",     "GDPROut",    "CCPAOut",
        "PlayerAge",       "HasShowngGDPR",       "UserType"};
    for (const char* k : exact)
        if (key == k) return true;
    // A prefix blocks each key that begins with it, so "Cheat" covers "CheatMenu" as well as
    // "Cheat" itself.
    static const char* const prefixes[] = {"SnapShot", "Cheat", "QA"};
    for (const char* p : prefixes)
        if (key.starts_with(p)) return true;
    return false;
}

}  // namespace

FirebaseManager* FirebaseManager::Instance() { return S().instance.get(); }
const std::string& FirebaseManager::UserID() { return S().userId; }
bool FirebaseManager::AnalyticsInitialized() { return S().analytics; }
bool FirebaseManager::MessagingInitialized() { return S().messaging; }
bool FirebaseManager::DatabaseInitialized() { return S().database; }
bool FirebaseManager::RemoteConfigInitialized() { return S().remoteConfig; }
const std::vector<FirebaseManager::QueuedEvent>& FirebaseManager::FIFOEvents() { return S().queue; }

bool FirebaseManager::IsEnabled() { return !SetPrivacyPreferences::AnyNonConsent() && !CCPA::isMinor(); }

// The gate of every backend sender. A refusal once analytics run also switches the backend's
// collection off (the service would otherwise keep collecting on its own); consent given again
// switches it back on.
bool FirebaseManager::Gate() {
    const bool allowed = IsEnabled();
    // Before analytics start there is nothing to switch: InitializeAnalitics turns collection on
    // after its own consent check.
    if (S().analytics) {
        // Acts only on a change. The first refused call switches collection off and sets the flag,
        // further refused calls fall through, and the next allowed call switches it on again. A
        // new choice therefore reaches the backend at the next gated call, not when the preference
        // is written.
        if (!allowed && !S().collectionOffForConsent) {
            BackendAnalytics::SetAnalyticsCollectionEnabled(false);
            S().collectionOffForConsent = true;
        } else if (allowed && S().collectionOffForConsent) {
            BackendAnalytics::SetAnalyticsCollectionEnabled(true);
            S().collectionOffForConsent = false;
        }
    }
    return allowed;
}

void FirebaseManager::SendEvents(std::string_view eventName) { SendEvents(eventName, {}); }

void FirebaseManager::SendEvents(std::string_view eventName, const std::vector<Parameter>& parameters) {
    // Consent is asked before queueing, so an event refused now is not kept for later.
    if (!Gate()) return;
    // The level read first: it starts the save store, which installs the culture the time stamp
    // is written in.
    const int32_t level = DuvorOvudoreva::SaveManager::GetPersistentVariable<int32_t>("System", "Level", 0);
    std::vector<Parameter> list;
    list.reserve(parameters.size() + 3);
    // Time stamp and level are taken here, so a queued event keeps the moment it was sent and not
    // the moment it is finally logged.
    list.emplace_back("timeStamp", engine::DateTime::Now().ToString());
    list.emplace_back("Level", std::to_string(level));
    list.emplace_back("userID", S().userId);
    list.insert(list.end(), parameters.begin(), parameters.end());
    if (S().analytics) {
        BackendAnalytics::LogEvent(eventName, list);
        Log("Analytic: " + std::string(eventName) +
            " Data: " + engine::services::ParametersToJson(list).dump());
        return;
    }
    // A setting below 1 counts as 1, which keeps the cast away from negative numbers and the erase
    // below within the queue.
    const size_t limit = static_cast<size_t>(
        std::max(1, engine::Settings::Get<int>("backend.queueLimit", kDefaultQueueLimit)));
    if (S().queue.size() >= limit) {
        // Removes enough of the oldest to leave room for one more. With 500 queued and a limit of
        // 500, one goes; if the setting has since dropped to 300, 201 go and 299 stay before the
        // push.
        S().queue.erase(S().queue.begin(),
                        S().queue.begin() + static_cast<std::ptrdiff_t>(S().queue.size() - limit + 1));
        // Without this flag a full queue would log a warning for each further event.
        if (!S().queueOverflowLogged) {
            S().queueOverflowLogged = true;
            engine::Debug::LogWarning(
                "Analytics are not started yet and the queue is full: dropping the oldest events");
        }
    }
    S().queue.push_back({std::string(eventName), std::move(list)});
}

void FirebaseManager::SendUnityAnalitics(std::string_view eventName) {
    // The three overloads ask IsEnabled and not Gate, so they leave the backend's collection
    // switch alone.
    if (IsEnabled()) engine::services::EngineAnalytics::CustomEvent(eventName);
}

void FirebaseManager::SendUnityAnalitics(std::string_view eventName, const engine::Vector3& data) {
    if (IsEnabled()) engine::services::EngineAnalytics::CustomEvent(eventName, data);
}

void FirebaseManager::SendUnityAnalitics(std::string_view eventName, const nlohmann::ordered_json& data) {
    if (IsEnabled()) engine::services::EngineAnalytics::CustomEvent(eventName, data);
}

// Runs as the listener that InitializeAnalitics puts on the finished-tutorial variable. With no
// finished block it stores the time and sends nothing; otherwise stepTutorial carries the Order of
// the last finished block.
void FirebaseManager::FTUE() {
    engine::PlayerPrefs::SetString(ApplicationQuitPauseKey, engine::DateTime::Now().ToString());
    const TutorialBlock* block = TutorialManager::LastFinishedBlock();
    if (block == nullptr) return;
    std::vector<Parameter> parameters{{"complete", "true"},
                                      {"stepTutorial", static_cast<int64_t>(block->Order())}};
    engine::PlayerPrefs::SetString(TutorialTrackingKey, "true");
    SendEvents("FTUE", parameters);
}

void FirebaseManager::SubscribeNotification(std::string_view topic) {
    // The component is looked up when the task ends, so a completion that arrives after it was
    // destroyed is dropped without a log line.
    BackendMessaging::SubscribeAsync(topic, [](const BackendTask& task) {
        if (FirebaseManager* m = Instance()) m->LogTaskCompletion(task, "SubscribeAsync");
    });
}

void FirebaseManager::UnsubscribeNotification(std::string_view topic) {
    BackendMessaging::UnsubscribeAsync(topic, [](const BackendTask& task) {
        if (FirebaseManager* m = Instance()) m->LogTaskCompletion(task, "UnsubscribeAsync");
    });
}

void FirebaseManager::Awake() {
    InitFirebase();
    S().instance = this;
    // AppStartEvent measures the loading time from this moment.
    startingAppTime = engine::DateTime::Now();
    // Goes to the engine's own analytics, so it does not wait for the backend's dependency check.
    SendUnityAnalitics("AppStart");
}

void FirebaseManager::InitFirebase() {
    // Held as a Ref because the component may be gone when the check ends; the callback then finds
    // null and stops.
    engine::Ref<FirebaseManager> self(this);
    engine::services::BackendApp::CheckAndFixDependenciesAsync(
        [self](engine::services::DependencyStatus status) {
            FirebaseManager* m = self.get();
            if (m == nullptr) return;
            m->dependencyStatus = status;
            // Without the dependencies no service is started here, and SendEvents goes on filling
            // the queue up to its limit while analytics are not running.
            if (status != engine::services::DependencyStatus::Available) {
                engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                                        std::string(engine::services::DependencyStatusName(status)));
                return;
            }
            // InitFirebase can run twice, from Awake and from the hub's Init. Analytics and
            // messaging set their flags within the call, so a second pass does not start them
            // again.
            if (m->usesMessaging) m->InitializeMessaging();
            if (m->usesAnalytics) m->InitializeAnalitics();
            if (m->usesDatabase) m->InitializeDatabase();
            if (m->usesRemoteConfig) m->InitializeRemoteConfig();
        });
}

void FirebaseManager::InitializeAnalitics() {
    // Leaving without consent keeps the flag unset, so a later InitFirebase can still start
    // analytics.
    if (S().analytics || !IsEnabled()) return;
    // Comes first, because SetUserId and the userID parameter of the events below read it.
    S().userId = AnalyticsUserId::Current();
    BackendAnalytics::SetAnalyticsCollectionEnabled(true);
    BackendAnalytics::SetUserProperty(BackendAnalytics::UserPropertySignUpMethod, "Google");
    BackendAnalytics::SetUserId(S().userId);
    BackendAnalytics::SetUserProperty("unityAnaliticsUserID", engine::services::EngineAnalytics::userId());
    BackendAnalytics::SetUserProperty("userTimeZone", engine::SystemClock::UtcOffset().ToString());
    BackendAnalytics::SetUserProperty("Language", Lexicana::LanguageDetect::GetISODetected());
    BackendAnalytics::SetSessionTimeoutDuration(engine::TimeSpan::FromMinutes(30));
    // Must be set before "OnOpenApp" is sent: while it is false, SendEvents would put that event
    // at the end of the queue instead of logging it.
    S().analytics = true;
    DebugLog("Firebase Analitics Initialized");

    // A player who has already finished the tutorial gets no listener; for the others FTUE waits
    // on the variable.
    if (!DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(FinishedTuto, false)) {
        if (VariableBase* flag = DuvorOvudoreva::SaveManager::GetPersistentVariableBase(FinishedTuto))
            flag->AddListener(&FirebaseManager::FTUE);
    }

    SendEvents("OnOpenApp");
    // Moved to a local first, so an event sent while the loop runs cannot disturb the iteration.
    auto queued = std::move(S().queue);
    S().queue.clear();
    // Logged as stored: passing them through SendEvents again would add a second time stamp, level
    // and user ID.
    for (const auto& event : queued) BackendAnalytics::LogEvent(event.name, event.parameters);
}

void FirebaseManager::InitializeMessaging() {
    if (S().messaging || !IsEnabled()) return;
    BackendMessaging::MessageReceived() += engine::Delegate<void(
        const engine::services::BackendMessage&)>::Bind<&FirebaseManager::OnMessageReceived>(this);
    BackendMessaging::TokenReceived() +=
        engine::Delegate<void(const std::string&)>::Bind<&FirebaseManager::OnTokenReceived>(this);
    engine::Ref<FirebaseManager> self(this);
    BackendMessaging::SubscribeAsync(topic, [self](const BackendTask& task) {
        if (FirebaseManager* m = self.get()) m->LogTaskCompletion(task, "SubscribeAsync");
    });
    DebugLog("Firebase Messaging Initialized");
    BackendMessaging::RequestPermissionAsync([self](const BackendTask& task) {
        if (FirebaseManager* m = self.get()) m->LogTaskCompletion(task, "RequestPermissionAsync");
    });
    // Says that the handlers are in place and the requests are out, not that the subscription or
    // the permission has succeeded.
    S().messaging = true;
}

// Adding and removing the listener both build the path here, so the two agree.
std::string FirebaseManager::DatabasePath() const {
    return "Users/" + engine::services::SystemInfo::deviceUniqueIdentifier();
}

void FirebaseManager::InitializeDatabase() {
    if (S().database || !IsEnabled()) return;
    BackendDatabase::AddValueListener(
        DatabasePath(), engine::services::ValueListener::Bind<&FirebaseManager::HandleValueChanged>(this));
    S().database = true;
}

void FirebaseManager::InitializeRemoteConfig() {
    if (S().remoteConfig) return;
    // Each inner list is a pair that begins with a string, so the JSON library builds an object
    // and not an array.
    const nlohmann::ordered_json defaults{{"config_test_string", "default local string"},
                                          {"config_test_int", 1},
                                          {"config_test_float", 1.0},
                                          {"config_test_bool", false}};
    engine::Ref<FirebaseManager> self(this);
    engine::services::BackendRemoteConfig::SetDefaultsAsync(defaults, [self](const BackendTask&) {
        if (FirebaseManager* m = self.get()) m->DebugLog("RemoteConfig configured and ready!");
        // Set when the task reports back, so RemoteConfigInitialized stays false until then. It
        // needs no component, as the flag lives in the shared state.
        S().remoteConfig = true;
    });
}

bool FirebaseManager::IsWritablePreferenceKey(std::string_view key) {
    // Protected keys are refused before the setting is read, so naming one there does not open it.
    if (key.empty() || IsProtectedKey(key)) return false;
    // Without the setting the list is empty and no key is writable.
    const auto allowed =
        engine::Settings::Get<std::vector<std::string>>("backend.databasePreferenceKeys", {});
    return std::find(allowed.begin(), allowed.end(), key) != allowed.end();
}

void FirebaseManager::HandleValueChanged(const engine::services::ValueChangedEventArgs& args) {
    if (args.databaseError) {
        engine::Debug::LogError(args.databaseError->message);
        return;
    }
    // From here on, a document without an object under "Firebase" is ignored and changes nothing.
    if (!args.HasValue()) return;
    const nlohmann::json& document = args.value;
    if (!document.is_object()) return;
    auto section = document.find("Firebase");
    if (section == document.end() || !section->is_object()) return;
    for (auto it = section->begin(); it != section->end(); ++it) {
        // Only text is taken: for an allowed key the value "5" is written, while the number 5 is
        // skipped without a warning.
        if (!it.value().is_string()) continue;
        const std::string& key = it.key();
        if (!IsWritablePreferenceKey(key)) {
            engine::Debug::LogWarning(
                "Database: a user property that is not on the allowed list was skipped");
            continue;
        }
        const std::string value = it.value().get<std::string>();
        // An unchanged value is not written or reported again. The default is a single space, so
        // an absent key still differs from an empty remote value, which is then stored.
        if (engine::PlayerPrefs::GetString(key, " ") == value) continue;
        engine::PlayerPrefs::SetString(key, value);
        // The preference is already written at this point; the user property still has to pass
        // Gate.
        SetUserProperty(key, value);
    }
}

void FirebaseManager::OnMessageReceived(const engine::services::BackendMessage& message) {
    DebugLog("Received a new message");
    // The notification and its Android channel are both optional, so each is tested before it is
    // read.
    if (message.notification) {
        DebugLog("title: " + message.notification->title);
        DebugLog("body: " + message.notification->body);
        if (message.notification->androidChannelId)
            DebugLog("android channel_id: " + *message.notification->androidChannelId);
    }
    if (!message.from.empty()) DebugLog("from: " + message.from);
}

// Does nothing with the token; a subclass can override it.
void FirebaseManager::OnTokenReceived(const std::string&) {}

void FirebaseManager::AppStartEvent() {
    const engine::DateTime now = engine::DateTime::Now();
    // Starts equal to now, so a missing or unreadable stored time gives a time_since_last_session
    // of 0.
    engine::DateTime last = now;
    const std::string stored = engine::PlayerPrefs::GetString(ApplicationQuitPauseKey, "");
    if (engine::PlayerPrefs::HasKey(ApplicationQuitPauseKey)) {
        engine::DateTime parsed;
        if (engine::DateTime::TryParse(stored, parsed)) last = parsed;
    }
    // With a start at 10:00:00, now at 10:00:04 and a stored time of 09:00:00, loadingTime is 4
    // and time_since_last_session is 3604.
    std::vector<Parameter> parameters{{"loadingTime", (now - startingAppTime).TotalSeconds()},
                                      {"time_since_last_session", (now - last).TotalSeconds()}};
    SendEvents("appStart", parameters);
    engine::Debug::Log("appStart");
}

// Adds no time stamp, level or user ID, unlike SendEvents.
void FirebaseManager::SendEvent(std::string_view eventName, std::string_view subName, float value) {
    if (!Gate()) return;
    BackendAnalytics::LogEvent(eventName, {Parameter(std::string(subName), static_cast<double>(value))});
}

void FirebaseManager::EventLogin() {
    if (!Gate()) return;
    BackendAnalytics::LogEvent(BackendAnalytics::EventLogin);
}

void FirebaseManager::GroupJoin(std::string_view groupName) {
    if (!Gate()) return;
    BackendAnalytics::LogEvent(BackendAnalytics::EventJoinGroup,
                               {Parameter(BackendAnalytics::ParameterGroupId, std::string(groupName))});
}

void FirebaseManager::SetUserProperty(std::string_view property, std::string_view value) {
    if (!Gate()) return;
    BackendAnalytics::SetUserProperty(property, value);
}

void FirebaseManager::ToggleTokenOnInit() {
    BackendMessaging::SetTokenRegistrationOnInitEnabled(!BackendMessaging::tokenRegistrationOnInitEnabled());
}

bool FirebaseManager::LogTaskCompletion(const BackendTask& task, std::string_view operation) {
    // Cancelled and faulted are tested before completed, so a task that reports completed along
    // with either of them still returns false.
    if (task.IsCanceled()) {
        DebugLog(std::string(operation) + " canceled.");
        return false;
    }
    if (task.IsFaulted()) {
        DebugLog(std::string(operation) + " encounted an error.");
        for (const auto& error : task.errors) DebugLog(error);
        return false;
    }
    if (task.IsCompleted()) {
        DebugLog(std::string(operation) + " completed");
        return true;
    }
    return false;
}

void FirebaseManager::DebugLog(std::string_view s) {
    engine::Debug::Log(s);
    logText.append(s);
    logText += '\n';
    // Drops whole lines from the front until the text fits into kMaxLogSize bytes. A single line
    // longer than that goes too and leaves the text empty.
    while (logText.size() > static_cast<size_t>(kMaxLogSize)) {
        const size_t cut = logText.find('\n');
        // Keeps the loop finite: npos + 1 wraps to 0, so the erase below would remove nothing.
        if (cut == std::string::npos) {
            logText.clear();
            break;
        }
        logText.erase(0, cut + 1);
    }
    // Two to the power of 31, an offset far beyond the height of a text of this size.
    scrollViewVector.y = std::ldexp(1.0f, 31);
}

// The counterpart of FTUE for a tutorial still under way: the same event with "complete" as
// "false". It runs at each loss of focus as well as on quit, so one run can report the same step
// several times.
void FirebaseManager::ReportUnfinishedTutorial() {
    if (DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(FinishedTuto, false)) return;
    const TutorialBlock* block = TutorialManager::LastFinishedBlock();
    if (block == nullptr) return;
    engine::PlayerPrefs::SetString(ApplicationQuitPauseKey, engine::DateTime::Now().ToString());
    std::vector<Parameter> parameters{{"complete", "false"},
                                      {"stepTutorial", static_cast<int64_t>(block->Order())}};
    engine::PlayerPrefs::SetString(TutorialTrackingKey, "true");
    SendEvents("FTUE", parameters);
}

void FirebaseManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        SendEvents("OnFocusApp");
    } else {
        // Losing focus is handled like quitting, since a mobile system may end an app in the
        // background without a quit call.
        ReportUnfinishedTutorial();
    }
}

void FirebaseManager::OnApplicationQuit() { ReportUnfinishedTutorial(); }

void FirebaseManager::OnDestroy() {
    // Has to name the same method and object that InitializeMessaging bound, as that pair
    // identifies the handler.
    BackendMessaging::MessageReceived() -= engine::Delegate<void(
        const engine::services::BackendMessage&)>::Bind<&FirebaseManager::OnMessageReceived>(this);
    if (S().database)
        BackendDatabase::RemoveValueListener(
            DatabasePath(),
            engine::services::ValueListener::Bind<&FirebaseManager::HandleValueChanged>(this));
    // Another component may have woken since and taken the place, so only the current holder
    // clears it.
    if (S().instance.get() == this) S().instance.reset();
}
