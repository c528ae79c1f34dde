#pragma once

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"

namespace TesseraFramework::Tutorial {

// A node of the tutorial's condition graph. It caches one boolean and re-evaluates only when
// something it watches raises an event; nothing polls. Readers outside the graph call
// Initialize() and then read LastResult(), so reading never raises anything.
//
// OnConditionUpdate is raised when the cached result changes (either way) and after every
// completion. Raises are re-entrant: a handler may complete further nodes, subscribe or
// unsubscribe inside the raise (the event calls a snapshot of its handlers).
class Conditional : public engine::MonoBehaviour {
public:
    engine::Event<void()> OnConditionUpdate;
    bool logEnabled = false;
    // Set once when the application quits; from then on destroyed nodes leave their
    // subscriptions alone (the whole graph goes at once).
    static inline bool isApplicationQuitting = false;

    bool LastResult() const { return _lastResult; }
    void SetLastResult(bool value) { _lastResult = value; }
    bool Initialized() const { return _initialized; }
    void SetInitialized(bool value) { _initialized = value; }

    // Computes the result once; raises nothing. Every reader calls it before LastResult().
    void Initialize();
    // Recomputes; raises OnConditionUpdate only when the result differs from the cached one.
    void Evaluate();
    // The handler every node subscribes to what it watches: initialises silently the first
    // time, evaluates afterwards.
    virtual void HandleWatchedEvent();
    // Runs the node's completion, then raises OnConditionUpdate whatever the result.
    void CompleteAction();

protected:
    virtual bool _getResult() = 0;
    virtual void _completeAction() = 0;
    virtual void AddListeners() = 0;
    virtual void RemoveListeners() = 0;

    // Start handler: settle the result silently, then start watching.
    void Start() override;
    // Teardown handler.
    void OnDestroy() override;
    void OnApplicationQuit() final;

    // This node's HandleWatchedEvent as a handler: equal for every call, so -= finds what +=
    // added, and skipped once this node is destroyed.
    engine::Delegate<void()> WatchedEventHandler() {
        return engine::Delegate<void()>::Bind<&Conditional::HandleWatchedEvent>(
            static_cast<Conditional*>(this));
    }

private:
    bool _lastResult = false;
    bool _initialized = false;
};

}  // namespace TesseraFramework::Tutorial
