/*
 * Sends analytics events to the engine's service and, if the configuration asks for it, echoes
 * them to the log. The SendCustomEvent overloads meet in Send, which fetches the single manager,
 * lets it echo and then passes the event on. The manager comes either from a scene object through
 * Awake or from the first call to Instance. AnalyticsHelper goes its own way, straight to the
 * service.
 */
#include "services/analytics/AnalyticsManager.h"

#include "core/util/StringExtentions.h"
#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Time.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/storage/Resources.h"

namespace {

// The one shared reference, a function-local static so that it exists before its first use,
// whatever the order in which files are initialised.
engine::Ref<AnalyticsManager>& Registered() {
    static engine::Ref<AnalyticsManager> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<AnalyticsManager>(), [] { Registered().reset(); }};

// Strings are taken out directly, because dump() would put them in quotes. Null, arrays and nested
// objects fall through to their JSON text.
std::string ValueText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return engine::Convert::ToString(value.get<bool>());
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number_float()) return engine::Convert::ToString(value.get<double>());
    return value.dump();
}

}  // namespace

AnalyticsManager* AnalyticsManager::Instance() {
    if (!Registered()) {
        auto* holder = engine::GameObject::Create("AnalyticsManager");
        // The holder is inactive while the component is set up, so that Awake runs only at
        // SetActive(true). By then the manager is registered, configured and marked Initialized,
        // and Awake returns at once.
        holder->SetActive(false);
        auto* manager = holder->AddComponent<AnalyticsManager>();
        Registered() = manager;
        manager->analyticsConfig = engine::Resources::Load<AnalyticsConfig>(AnalyticsConfig::AssetName);
        manager->Initialized = true;
        holder->SetActive(true);
        engine::Object::DontDestroyOnLoad(holder);
    }
    return Registered().get();
}

// Serves a manager placed in a scene. The first one registers and survives scene changes; a later
// one finds the place taken and stays unregistered, so Instance never returns it.
void AnalyticsManager::Awake() {
    if (Initialized || Registered()) return;
    Registered() = this;
    Initialized = true;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::SendCustomEvent(std::string_view eventName) { Send(eventName, nullptr); }

void AnalyticsManager::SendCustomEvent(std::string_view eventName,
                                       const std::vector<AnalyticParameter>& parameters) {
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        // Checked before the assignment, since operator[] would overwrite the earlier value:
        // "level" given as 3 and then as 4 is sent as 3.
        if (table.contains(p.name)) {
            engine::Debug::LogWarning("Analytics event " + std::string(eventName) + ": the parameter " +
                                      p.name + " is given twice; the second is left out");
            continue;
        }
        table[p.name] = p.validParameter();
    }
    Send(eventName, &table);
}

void AnalyticsManager::SendCustomEvent(std::string_view eventName, const nlohmann::ordered_json& parameters) {
    Send(eventName, &parameters);
}

// A null table means an event without parameters; an empty one is still passed as a table. The
// echo comes first and does not affect the sending.
void AnalyticsManager::Send(std::string_view eventName, const nlohmann::ordered_json* table) {
    if (AnalyticsManager* manager = Instance()) manager->Echo(eventName, table);
    if (table == nullptr) {
        engine::services::EngineAnalytics::CustomEvent(eventName);
    } else {
        engine::services::EngineAnalytics::CustomEvent(eventName, *table);
    }
}

void AnalyticsManager::Echo(std::string_view eventName, const nlohmann::ordered_json* table) const {
    // A manager without a configuration stays silent, so a scene object may leave it unset.
    if (!analyticsConfig || !analyticsConfig->ShowBuildLog) return;
    std::string line = "Send *" + std::string(eventName) + "* event. " +
                       "Time: " + engine::Convert::ToString(engine::Time::time()) + ". ";
    if (table != nullptr) {
        line += " Parameters\xC2\xA0{";
        if (table->is_object())
            for (auto it = table->begin(); it != table->end(); ++it)
                line += "( " + it.key() + "," + ValueText(it.value()) + " ) ";
        line += "} ";
    }
    engine::Debug::Log(StringExtentions::SetColor(line, "fuchsia"));
}

// Does nothing while the service is disabled. Otherwise it logs the service's result for the
// event, whatever ShowBuildLog says.
void AnalyticsHelper::CustomEvent(std::string_view customEventName) {
    if (!engine::services::EngineAnalytics::enabled()) return;
    const auto result = engine::services::EngineAnalytics::CustomEvent(customEventName);
    engine::Debug::Log(std::string(customEventName) + " - " +
                       std::string(engine::services::AnalyticsResultName(result)));
}
