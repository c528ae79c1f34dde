#pragma once

#include "engine/base/Delegate.h"

// What a TimeScheduler reports to when its delay has passed. Called on the timer's worker
// thread, so an implementation must only hand the action over to the main thread.
class ITimeHandler {
public:
    virtual ~ITimeHandler() = default;
    virtual void OnTimeUp(engine::Delegate<void()> action) = 0;
};
