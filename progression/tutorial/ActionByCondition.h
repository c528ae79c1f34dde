#pragma once

#include "engine/base/Delegate.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "progression/tutorial/Conditional.h"

namespace TesseraFramework::Tutorial {

// A scene component that watches one node of the tutorial graph and acts on it. Its first check
// comes three frames after the game has finished loading (or after the component was enabled,
// when loading was already done); from then on it runs on every change of the node. Disabling
// it stops the watching, enabling it again repeats the wait and the first check.
class ActionByCondition : public engine::MonoBehaviour {
public:
    bool logEnabled = false;
    static inline bool isApplicationQuitting = false;
    engine::Ref<Conditional> conditional;

    bool initialized() const { return initialized_; }

    virtual void HandleWatchedEvent() { _handleWatchedEvent(); }

protected:
    virtual void _handleWatchedEvent() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The reader pattern of the graph: initialise the node, then take its cached result.
    bool ReadCondition();

private:
    // The game controller's finished-loading callback.
    void Initialize();
    void BeginInitRoutine();
    engine::Routine InitRoutine();
    void Unsubscribe();
    engine::Delegate<void()> WatchedHandler() {
        return engine::Delegate<void()>::Bind<&ActionByCondition::HandleWatchedEvent>(this);
    }

    bool initialized_ = false;
    // Added to the controller's callback once for the component's whole life: an action that
    // is enabled and disabled while loading runs must not collect one handler per enable.
    bool waitingForLoading_ = false;
    bool subscribed_ = false;
    engine::RoutineHandle initRoutine_;
};

}  // namespace TesseraFramework::Tutorial
