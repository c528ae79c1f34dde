/*
 * Once the watched condition reads true, saves the mailbox unlock, starts the delayed showing and
 * completes the step, in that order.
 */
#include "progression/tutorial/UnlockMailboxByCondition.h"

#include "selling/rewards/MailboxController.h"

void UnlockMailboxByCondition::_handleWatchedEvent() {
    if (!ReadCondition()) return;
    // Read before the save, which would hide the difference; a mailbox unlocked earlier gets no
    // showing.
    const bool wasLocked = !MailboxController::IsMailboxUnlocked();
    if (wasLocked) MailboxController::SaveMailboxUnlocked();
    StartRoutine(DelayedUnlock(delay, wasLocked));
    conditional->CompleteAction();
}

engine::Routine UnlockMailboxByCondition::DelayedUnlock(float seconds, bool showUnlock) {
    co_await engine::WaitForSeconds{seconds};
    if (!showUnlock) co_return;
    // Looked up after the wait, as the mailbox may have gone meanwhile.
    if (MailboxController* mailbox = MailboxController::Instance()) mailbox->ShowUnlockedMailbox();
}
