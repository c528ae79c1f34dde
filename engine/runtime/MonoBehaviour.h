#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Routine.h"

// The base of the game's components. The engine calls the hooks in the order of the original
// engine:
//   added to an active object          Awake, OnEnable (at once); Start before the first Update
//   added to an inactive object        the same, at its first activation
//   object deactivated                 OnDisable down the hierarchy; its routines stop
//   behaviour disabled                 OnDisable; no more Update (routines keep running)
//   destroyed                          OnDisable (when enabled), OnDestroy, at the end of frame
// A hook's exception is caught, logged as an error, and the frame goes on.
// Update, LateUpdate and FixedUpdate that a class does not override cost nothing per frame
// (do not call MonoBehaviour::Update() from an override: it marks the hook as absent).
namespace engine {

namespace detail {
struct RoutineState;
}  // namespace detail

class MonoBehaviour : public Behaviour {
public:
    ~MonoBehaviour() override;

    // Runs the routine up to its first wait before returning. The routine belongs to this
    // behaviour and ends with it (deactivation of its object, destruction). On an inactive
    // object nothing starts: an error is logged and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls in game time, run in the frame's invoke stage; they end when this behaviour
    // is destroyed. By name, the method must be registered with RegisterInvokable.
    void Invoke(std::string_view methodName, float delaySeconds);
    void Invoke(Delegate<void()> action, float delaySeconds);
    // repeatRate must be above zero (ArgumentException otherwise).
    void InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatRate);
    void InvokeRepeating(Delegate<void()> action, float delaySeconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    void CancelInvoke(const Delegate<void()>& action);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;
    bool IsInvoking(const Delegate<void()>& action) const;

    // Calls a registered method by name now; false (and an error logged) when this class has
    // no method of that name.
    bool CallMethod(std::string_view methodName);

    // Makes `T::method` callable by name on every T (and subclass of T):
    //   MonoBehaviour::RegisterInvokable("Despawn", &PooledItem::Despawn);
    // A class registers once (a later registration of the same name and class replaces it).
    template <typename T>
    static void RegisterInvokable(std::string name, void (T::*method)()) {
        RegisterInvokableImpl(std::move(name), typeid(T), [method](MonoBehaviour* b) {
            auto* t = dynamic_cast<T*>(b);
            if (t == nullptr) return false;
            (t->*method)();
            return true;
        });
    }

protected:
    MonoBehaviour() { mono_ = this; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class Engine;
    friend class Application;
    friend class RoutineScheduler;

    void OnEnabledChanged() final;
    static void RegisterInvokableImpl(std::string name, const std::type_info& type,
                                      std::function<bool(MonoBehaviour*)> call);
    void AddInvoke(std::string methodName, Delegate<void()> action, float delay, float repeat);

    enum Hook : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

    uint8_t hooks_ = kUpdate | kLateUpdate | kFixedUpdate;
    bool awoken_ = false;
    bool enabledState_ = false;  // between OnEnable and OnDisable
    bool started_ = false;
    bool destroyed_ = false;          // OnDestroy has run
    int runIndex_[3] = {-1, -1, -1};  // slots in the engine's per-hook lists of running behaviours
    int pendingIndex_ = -1;           // slot in the list waiting for Start
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

}  // namespace engine
