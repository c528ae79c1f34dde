/*
 * Forwards a component's routines and delayed calls to the schedulers, and keeps the process-wide
 * table through which a method is called by name. The named forms of a delayed call reach
 * AddInvoke with an empty action, the delegate forms with an empty name. RegisterInvokableImpl
 * fills the table that CallMethod searches, so a class must register first. The base Update,
 * LateUpdate and FixedUpdate act as detectors: when one runs, the behaviour is taken off that
 * hook's list.
 */
#include "engine/runtime/MonoBehaviour.h"

#include <mutex>
#include <typeindex>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/TypeName.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/InvokeScheduler.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

struct Invokable {
    std::string name;
    std::type_index type;
    // Answers false, calling nothing, when the behaviour is not of the registered class.
    std::function<bool(MonoBehaviour*)> call;
};

// Class metadata, like a method table: registered once per class, kept across test resets.
std::vector<Invokable>& Invokables() {
    // Built on first use, so a registration made during static initialisation still finds a
    // constructed list.
    static std::vector<Invokable> list;
    return list;
}

}  // namespace

MonoBehaviour::~MonoBehaviour() = default;

// Reached only by classes that do not override the hook: they leave its dispatch list for good.
void MonoBehaviour::Update() {
    // Clears this hook's bit alone: from the initial 7, dropping kUpdate (1) leaves 6, so the
    // other two hooks stay marked.
    hooks_ &= static_cast<uint8_t>(~kUpdate);
    // The number is the list index (0, 1, 2 for Update, LateUpdate, FixedUpdate), not the bit
    // value (1, 2, 4).
    World::RemoveFromHook(this, 0);
}
void MonoBehaviour::LateUpdate() {
    hooks_ &= static_cast<uint8_t>(~kLateUpdate);
    World::RemoveFromHook(this, 1);
}
void MonoBehaviour::FixedUpdate() {
    hooks_ &= static_cast<uint8_t>(~kFixedUpdate);
    World::RemoveFromHook(this, 2);
}

void MonoBehaviour::OnEnabledChanged() { World::OnBehaviourEnabledChanged(this); }

RoutineHandle MonoBehaviour::StartRoutine(Routine routine) {
    // The behaviour's own enabled flag is not tested, so a disabled one on an active object can
    // still start routines.
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy() || destroyed_) {
        Debug::LogError("Routine couldn't be started because the game object '" +
                            (gameObject() != nullptr ? gameObject()->name() : std::string()) +
                            "' is inactive!",
                        this);
        return {};
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void MonoBehaviour::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }

void MonoBehaviour::StopAllRoutines() { RoutineScheduler::StopAll(this); }

// A repeat of 0 means a single call; the repeating forms cannot pass it, as they demand more than
// 0.00001.
void MonoBehaviour::AddInvoke(std::string methodName, Delegate<void()> action, float delay, float repeat) {
    InvokeScheduler::Add(this, std::move(methodName), std::move(action), delay, repeat);
}

void MonoBehaviour::Invoke(std::string_view methodName, float delaySeconds) {
    AddInvoke(std::string(methodName), {}, delaySeconds, 0.0f);
}

void MonoBehaviour::Invoke(Delegate<void()> action, float delaySeconds) {
    // Without a name or an action the scheduler would have nothing to call.
    if (!action) throw ArgumentNullException("Invoke: the action is empty");
    AddInvoke({}, std::move(action), delaySeconds, 0.0f);
}

void MonoBehaviour::InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatRate) {
    // The negated comparison also refuses NaN, which a plain `<=` test would let through.
    if (!(repeatRate > 0.00001f)) throw ArgumentException("Invoke repeat rate has to be larger than 0.00001");
    AddInvoke(std::string(methodName), {}, delaySeconds, repeatRate);
}

void MonoBehaviour::InvokeRepeating(Delegate<void()> action, float delaySeconds, float repeatRate) {
    if (!action) throw ArgumentNullException("InvokeRepeating: the action is empty");
    if (!(repeatRate > 0.00001f)) throw ArgumentException("Invoke repeat rate has to be larger than 0.00001");
    AddInvoke({}, std::move(action), delaySeconds, repeatRate);
}

void MonoBehaviour::CancelInvoke() { InvokeScheduler::Cancel(this); }
void MonoBehaviour::CancelInvoke(std::string_view methodName) { InvokeScheduler::Cancel(this, methodName); }
void MonoBehaviour::CancelInvoke(const Delegate<void()>& action) { InvokeScheduler::Cancel(this, action); }
bool MonoBehaviour::IsInvoking() const { return InvokeScheduler::IsInvoking(this); }
bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
    return InvokeScheduler::IsInvoking(this, methodName);
}
bool MonoBehaviour::IsInvoking(const Delegate<void()>& action) const {
    return InvokeScheduler::IsInvoking(this, action);
}

bool MonoBehaviour::CallMethod(std::string_view methodName) {
    // Latest registration first, so a subclass registered after its base wins.
    auto& list = Invokables();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->name != methodName) continue;
        // False means this object is not of the entry's class, so an older entry of the same name
        // gets its turn.
        if (it->call(this)) return true;
    }
    Debug::LogError("Trying to Invoke method: " + QualifiedTypeName(typeid(*this)) + "." +
                        std::string(methodName) + " couldn't be called.",
                    this);
    return false;
}

void MonoBehaviour::RegisterInvokableImpl(std::string name, const std::type_info& type,
                                          std::function<bool(MonoBehaviour*)> call) {
    auto& list = Invokables();
    for (auto& entry : list) {
        // A replaced entry keeps its place: registering a base again after its subclass does not
        // put the base first.
        if (entry.name == name && entry.type == std::type_index(type)) {
            entry.call = std::move(call);
            return;
        }
    }
    list.push_back({std::move(name), std::type_index(type), std::move(call)});
}

}  // namespace engine
