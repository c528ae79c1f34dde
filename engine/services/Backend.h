#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/TimeSpan.h"

// The mobile backend as its test mode behaves: the dependency check, analytics, messaging,
// remote configuration and the realtime database. Every answer that the real service gives
// asynchronously arrives on the main thread on a later frame (through MainThread). Analytics go
// to AnalyticsLog as service "backend"; the database document is kept in "database.json" in the
// player data folder. Tests script the outcomes. Main thread only.
namespace engine::services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

// The outcome of an asynchronous request.
struct BackendTask {
    enum class Status { Running, Completed, Canceled, Faulted };
    Status status = Status::Running;
    std::vector<std::string> errors;  // the inner errors of a faulted request, flattened
    bool IsCanceled() const { return status == Status::Canceled; }
    bool IsFaulted() const { return status == Status::Faulted; }
    bool IsCompleted() const { return status != Status::Running; }
};
using TaskContinuation = std::function<void(const BackendTask&)>;

// One analytics parameter: a name and a text, a 64-bit integer or a double.
struct BackendParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    BackendParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    BackendParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    BackendParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    BackendParameter(std::string n, int32_t v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    BackendParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    nlohmann::ordered_json ValueJson() const;
};
nlohmann::ordered_json ParametersToJson(const std::vector<BackendParameter>& parameters);

class BackendApp {
public:
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void ScriptDependencyStatus(DependencyStatus status);  // tests: what the next checks report
};

class BackendAnalytics {
public:
    static constexpr const char* EventLogin = "login";
    static constexpr const char* EventJoinGroup = "join_group";
    static constexpr const char* ParameterGroupId = "group_id";
    static constexpr const char* UserPropertySignUpMethod = "sign_up_method";

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool collectionEnabled();
    // Dropped while collection is off.
    static void LogEvent(std::string_view name, const std::vector<BackendParameter>& parameters = {});
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void SetUserId(std::string_view id);
    static void SetSessionTimeoutDuration(TimeSpan timeout);

    static std::optional<std::string> UserProperty(std::string_view name);
    static std::string userId();
    static TimeSpan sessionTimeout();
};

struct BackendNotification {
    std::string title;
    std::string body;
    std::optional<std::string> androidChannelId;  // present when the message has Android parameters
};
struct BackendMessage {
    std::string from;
    std::optional<BackendNotification> notification;
    std::map<std::string, std::string> data;
    std::string link;
};

class BackendMessaging {
public:
    static Event<void(const BackendMessage&)>& MessageReceived();
    static Event<void(const std::string&)>& TokenReceived();

    static void SubscribeAsync(std::string_view topic, TaskContinuation done);
    static void UnsubscribeAsync(std::string_view topic, TaskContinuation done);
    static void RequestPermissionAsync(TaskContinuation done);
    static bool tokenRegistrationOnInitEnabled();
    static void SetTokenRegistrationOnInitEnabled(bool enabled);
    static std::vector<std::string> topics();

    // Tests: the next request ends faulted with these errors, or cancelled; a message arrives.
    static void ScriptNextFailure(std::vector<std::string> errors);
    static void ScriptNextCancel();
    static void Deliver(const BackendMessage& message);
};

class BackendRemoteConfig {
public:
    static void SetDefaultsAsync(const nlohmann::ordered_json& defaults, TaskContinuation done);
    // The fetched value: the setting "backend.remoteConfig.<key>", else the default; null when
    // neither is known.
    static nlohmann::json GetValue(std::string_view key);
};

struct DatabaseError {
    std::string message;
};
struct ValueChangedEventArgs {
    std::optional<DatabaseError> databaseError;
    nlohmann::json value;  // null when the path holds nothing
    bool HasValue() const { return !value.is_null(); }
    std::string GetRawJsonValue() const { return value.is_null() ? std::string() : value.dump(); }
};
using ValueListener = Delegate<void(const ValueChangedEventArgs&)>;

class BackendDatabase {
public:
    // A listener hears the path's current value once, then every change at or below the path.
    static void AddValueListener(std::string_view path, ValueListener listener);
    static void RemoveValueListener(std::string_view path, const ValueListener& listener);
    static int ListenerCount(std::string_view path);
    static void SetValue(std::string_view path, const nlohmann::json& value);
    static nlohmann::json GetValue(std::string_view path);
    static void RaiseError(std::string_view path, std::string message);  // tests
};

class Backend {
public:
    static void Reset();
};

}  // namespace engine::services
