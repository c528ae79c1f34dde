/*
 * Caches a node's result and passes changes on: a watched event reaches HandleWatchedEvent, which
 * evaluates and raises the node's own update for those listening to it.
 */
#include "progression/tutorial/Conditional.h"

#include "engine/base/ResetRegistry.h"

namespace TesseraFramework::Tutorial {

namespace {
const engine::AutoReset kReset{engine::QualifiedTypeName<TesseraFramework::Tutorial::Conditional>(),
                               [] { Conditional::isApplicationQuitting = false; }};
}  // namespace

void Conditional::Initialize() {
    if (_initialized) return;
    _lastResult = _getResult();
    _initialized = true;
}

void Conditional::Evaluate() {
    const bool result = _getResult();
    if (result == _lastResult) return;
    // Stored before the raise, so handlers read the new result and a nested evaluation compares
    // against it.
    _lastResult = result;
    OnConditionUpdate.Invoke();
}

void Conditional::HandleWatchedEvent() {
    if (_initialized) {
        Evaluate();
    } else {
        Initialize();
    }
}

void Conditional::CompleteAction() {
    _completeAction();
    OnConditionUpdate.Invoke();
}

void Conditional::Start() {
    // Settled before listening, so the first event from a watched source is already compared with
    // a real result.
    HandleWatchedEvent();
    AddListeners();
}

void Conditional::OnDestroy() {
    if (isApplicationQuitting) return;
    RemoveListeners();
}

void Conditional::OnApplicationQuit() { isApplicationQuitting = true; }

}  // namespace TesseraFramework::Tutorial
