#pragma once

#include "engine/runtime/Routine.h"
#include "progression/tutorial/ActionByCondition.h"

// Unlocks the mailbox `delay` seconds after the watched step is due, and completes the step at
// once. The unlock is saved before the step, so a quit inside the delay never leaves a finished
// step in front of a locked mailbox.
class UnlockMailboxByCondition : public TesseraFramework::Tutorial::ActionByCondition {
public:
    float delay = 0.3f;

protected:
    void _handleWatchedEvent() override;

private:
    engine::Routine DelayedUnlock(float seconds, bool showUnlock);
};
