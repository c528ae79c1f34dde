#pragma once

#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"

// The base of the game's managers and their loading contract: when its own start-up has ended a
// manager sets FinishedLoading and then raises FinishLoading, once. A dependant reads
// FinishedLoading first and only adds itself to FinishLoading when it is still false; a handler
// added after the raise is never called.
class ManagerBase : public engine::MonoBehaviour {
public:
    using OnFinishedLoading = engine::Event<void()>;

    OnFinishedLoading FinishLoading;

    bool FinishedLoading() const { return _finishedLoading; }

protected:
    ManagerBase() = default;

    // Only the manager itself writes the flag.
    void SetFinishedLoading(bool value) { _finishedLoading = value; }
    // Sets the flag and raises FinishLoading; later calls do nothing, so the callback is raised
    // exactly once however the manager's start-up paths meet.
    void CompleteLoading();

private:
    bool _finishedLoading = false;
    bool raised_ = false;
};
