/*
 * Simulates the backend's analytics, messaging, remote config and database over one shared State.
 * Analytics calls go to AnalyticsLog, messaging tasks end with a scripted or successful outcome,
 * and the database is a single JSON document, read on first use and written back on every
 * SetValue. Task results and database callbacks are posted to the main thread instead of running
 * inside the call. A database change flows from SetValue through Covers, which picks the listeners
 * concerned, to Notify, which reads each one's value with Find when the posted call runs.
 */
#include "engine/services/Backend.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/MainThread.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"

namespace engine::services {

namespace {

struct Listener {
    std::string path;
    ValueListener handler;
};

struct State {
    DependencyStatus dependency = DependencyStatus::Available;
    bool collection = true;
    std::map<std::string, std::string, std::less<>> userProperties;
    std::string userId;
    TimeSpan sessionTimeout = TimeSpan::FromMinutes(30);
    Event<void(const BackendMessage&)> messageReceived;
    Event<void(const std::string&)> tokenReceived;
    bool tokenOnInit = true;
    std::vector<std::string> topics;
    std::optional<BackendTask> nextOutcome;
    nlohmann::ordered_json remoteDefaults = nlohmann::ordered_json::object();
    std::vector<Listener> listeners;
    std::optional<nlohmann::json> document;
};

State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::Backend>(),
                               [] { Backend::Reset(); }};

// Hands out the scripted outcome once, then goes back to success. Whichever messaging task comes
// first takes it, even one called without a continuation.
BackendTask NextOutcome() {
    BackendTask task;
    task.status = BackendTask::Status::Completed;
    if (S().nextOutcome) {
        task = *S().nextOutcome;
        S().nextOutcome.reset();
    }
    return task;
}

void Complete(TaskContinuation done, BackendTask task) {
    if (!done) return;
    MainThread::Post([done = std::move(done), task = std::move(task)] { done(task); });
}

// Splits on slashes and skips empty pieces: "/a//b/" gives "a" and "b", while "" and "/" give
// nothing, which stands for the document root.
std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) out.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Listener paths are compared as strings, so every spelling must be brought to one form first:
// "/players//7/" becomes "players/7".
std::string Normalise(std::string_view path) {
    std::string out;
    for (const auto& s : Segments(path)) out += (out.empty() ? "" : "/") + s;
    return out;
}

std::filesystem::path DocumentPath() {
    return std::filesystem::path(Files::PersistentDataPath()) / "database.json";
}

nlohmann::json& Document() {
    if (!S().document) {
        // The empty object is set before reading, so a missing file or a failed parse, which
        // throws before the assignment, leaves a usable document.
        S().document = nlohmann::json::object();
        if (auto text = Files::ReadAllText(DocumentPath())) {
            try {
                S().document = nlohmann::json::parse(*text);
            } catch (const nlohmann::json::exception&) {
                Debug::LogWarning("Database: the local document does not read; starting empty");
            }
        }
    }
    return *S().document;
}

// Looks up without creating anything. The result is null when a step is missing or its parent is
// not an object, arrays included. The pointer leads into the live document, so use it before the
// next SetValue.
const nlohmann::json* Find(std::string_view path) {
    const nlohmann::json* node = &Document();
    for (const auto& s : Segments(path)) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(s);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

// A change concerns listeners above and below it as well as at the same path, so either path may
// be the prefix. The slash check keeps siblings apart: "a/b" covers "a/b/c" but not "a/bc", where
// the character after the prefix is "c".
bool Covers(const std::string& listenerPath, const std::string& changedPath) {
    if (listenerPath.empty() || changedPath.empty()) return true;
    const auto& shorter = listenerPath.size() <= changedPath.size() ? listenerPath : changedPath;
    const auto& longer = listenerPath.size() <= changedPath.size() ? changedPath : listenerPath;
    return longer.compare(0, shorter.size(), shorter) == 0 &&
           (longer.size() == shorter.size() || longer[shorter.size()] == '/');
}

// Path and handler are copied into the posted call, since the caller may pass references into the
// listener list.
void Notify(const std::string& path, const ValueListener& handler) {
    MainThread::Post([path, handler] {
        // Only a listener still attached hears it.
        const bool attached = std::any_of(S().listeners.begin(), S().listeners.end(), [&](const Listener& l) {
            return l.path == path && l.handler == handler;
        });
        if (!attached) return;
        ValueChangedEventArgs args;
        // The value is read at delivery, not at the change. If 1 and then 2 are set before the
        // posted calls run, both calls report 2.
        if (const nlohmann::json* value = Find(path)) args.value = *value;
        handler(args);
    });
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

nlohmann::ordered_json BackendParameter::ValueJson() const {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

// An array of name and value pairs keeps the order of the parameters and any repeated names, which
// an object keyed by name could not.
nlohmann::ordered_json ParametersToJson(const std::vector<BackendParameter>& parameters) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& p : parameters)
        out.push_back(nlohmann::ordered_json{{"name", p.name}, {"value", p.ValueJson()}});
    return out;
}

void BackendApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (!done) return;
    // The status is taken at the call, so scripting another one before the callback runs does not
    // alter this answer.
    const DependencyStatus status = S().dependency;
    MainThread::Post([done = std::move(done), status] { done(status); });
}

void BackendApp::ScriptDependencyStatus(DependencyStatus status) { S().dependency = status; }

void BackendAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { S().collection = enabled; }
bool BackendAnalytics::collectionEnabled() { return S().collection; }

void BackendAnalytics::LogEvent(std::string_view name, const std::vector<BackendParameter>& parameters) {
    if (!S().collection) return;
    AnalyticsLog::Append({"backend", "event", std::string(name), ParametersToJson(parameters)});
}

void BackendAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    // With collection off the property is neither stored nor logged, so UserProperty keeps
    // returning the earlier value, if there is one.
    if (!S().collection) return;
    S().userProperties[std::string(name)] = std::string(value);
    AnalyticsLog::Append({"backend", "userProperty", std::string(name), std::string(value)});
}

void BackendAnalytics::SetUserId(std::string_view id) {
    if (!S().collection) return;
    S().userId = std::string(id);
    AnalyticsLog::Append({"backend", "userId", "userId", std::string(id)});
}

void BackendAnalytics::SetSessionTimeoutDuration(TimeSpan timeout) { S().sessionTimeout = timeout; }

std::optional<std::string> BackendAnalytics::UserProperty(std::string_view name) {
    auto it = S().userProperties.find(name);
    if (it == S().userProperties.end()) return std::nullopt;
    return it->second;
}
std::string BackendAnalytics::userId() { return S().userId; }
TimeSpan BackendAnalytics::sessionTimeout() { return S().sessionTimeout; }

Event<void(const BackendMessage&)>& BackendMessaging::MessageReceived() { return S().messageReceived; }
Event<void(const std::string&)>& BackendMessaging::TokenReceived() { return S().tokenReceived; }

// The topic list changes at once and only the callback waits. A topic already present is not added
// twice but still completes, and a scripted failure or cancel leaves the list alone.
void BackendMessaging::SubscribeAsync(std::string_view topic, TaskContinuation done) {
    BackendTask task = NextOutcome();
    if (task.status == BackendTask::Status::Completed &&
        std::find(S().topics.begin(), S().topics.end(), topic) == S().topics.end())
        S().topics.emplace_back(topic);
    Complete(std::move(done), std::move(task));
}

void BackendMessaging::UnsubscribeAsync(std::string_view topic, TaskContinuation done) {
    BackendTask task = NextOutcome();
    if (task.status == BackendTask::Status::Completed) std::erase(S().topics, std::string(topic));
    Complete(std::move(done), std::move(task));
}

void BackendMessaging::RequestPermissionAsync(TaskContinuation done) {
    Complete(std::move(done), NextOutcome());
}

bool BackendMessaging::tokenRegistrationOnInitEnabled() { return S().tokenOnInit; }
void BackendMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) { S().tokenOnInit = enabled; }
std::vector<std::string> BackendMessaging::topics() { return S().topics; }

// There is one slot, so a second script, failure or cancel, replaces one not yet used.
void BackendMessaging::ScriptNextFailure(std::vector<std::string> errors) {
    S().nextOutcome = BackendTask{BackendTask::Status::Faulted, std::move(errors)};
}
void BackendMessaging::ScriptNextCancel() {
    S().nextOutcome = BackendTask{BackendTask::Status::Canceled, {}};
}
// Handlers run inside this call, unlike the task continuations.
void BackendMessaging::Deliver(const BackendMessage& message) { S().messageReceived.Invoke(message); }

void BackendRemoteConfig::SetDefaultsAsync(const nlohmann::ordered_json& defaults, TaskContinuation done) {
    // Defaults are merged key by key: new values replace old ones and other keys stay. Anything
    // but an object is ignored, yet the task still completes.
    if (defaults.is_object())
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            S().remoteDefaults[it.key()] = it.value();
    Complete(std::move(done), BackendTask{BackendTask::Status::Completed, {}});
}

// A setting under "backend.remoteConfig." overrides the default of the same key; with neither, the
// result is a null value.
nlohmann::json BackendRemoteConfig::GetValue(std::string_view key) {
    const std::string path = "backend.remoteConfig." + std::string(key);
    if (Settings::Has(path)) return Settings::Get<nlohmann::json>(path, nullptr);
    auto it = S().remoteDefaults.find(std::string(key));
    return it == S().remoteDefaults.end() ? nlohmann::json() : nlohmann::json(*it);
}

void BackendDatabase::AddValueListener(std::string_view path, ValueListener listener) {
    if (!listener) return;
    // The listener must be in the list before its first notification runs, because Notify skips
    // those not attached. Adding the same one twice keeps two entries.
    S().listeners.push_back({Normalise(path), listener});
    Notify(Normalise(path), listener);
}

void BackendDatabase::RemoveValueListener(std::string_view path, const ValueListener& listener) {
    const std::string p = Normalise(path);
    auto& list = S().listeners;
    auto it = std::find_if(list.rbegin(), list.rend(),
                           [&](const Listener& l) { return l.path == p && l.handler == listener; });
    // The search runs backwards, so the latest matching entry goes. A reverse iterator's base lies
    // one past its element, hence the extra step: for a match at index 2 of 3, base is the end and
    // the next one's base is index 2.
    if (it != list.rend()) list.erase(std::next(it).base());
}

int BackendDatabase::ListenerCount(std::string_view path) {
    const std::string p = Normalise(path);
    return static_cast<int>(std::count_if(S().listeners.begin(), S().listeners.end(),
                                          [&](const Listener& l) { return l.path == p; }));
}

void BackendDatabase::SetValue(std::string_view path, const nlohmann::json& value) {
    nlohmann::json* node = &Document();
    for (const auto& s : Segments(path)) {
        // A plain value on the way is replaced by an object so the path can go on: {"a":5} with
        // "a/b" set to 1 becomes {"a":{"b":1}}. An empty path skips the loop and replaces the
        // whole document.
        if (!node->is_object()) *node = nlohmann::json::object();
        node = &(*node)[s];
    }
    *node = value;
    Files::WriteAllTextAtomic(DocumentPath(), Document().dump());
    const std::string changed = Normalise(path);
    // Each listener hears the value at its own path, so one on "a" gets the whole of "a" when
    // "a/b" changes.
    for (const auto& l : S().listeners)
        if (Covers(l.path, changed)) Notify(l.path, l.handler);
}

nlohmann::json BackendDatabase::GetValue(std::string_view path) {
    const nlohmann::json* value = Find(path);
    return value ? *value : nlohmann::json();
}

void BackendDatabase::RaiseError(std::string_view path, std::string message) {
    const std::string p = Normalise(path);
    for (const auto& l : S().listeners) {
        // Errors go only to listeners on exactly this path, not to those above or below as changes
        // do.
        if (l.path != p) continue;
        ValueListener handler = l.handler;
        MainThread::Post([handler, message] {
            ValueChangedEventArgs args;
            args.databaseError = DatabaseError{message};
            handler(args);
        });
    }
}

// Unloads the document but leaves its file, so the next database access reads the saved values
// again.
void Backend::Reset() { S() = State{}; }

}  // namespace engine::services
