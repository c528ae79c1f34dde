/*
 * Feeds two leaves from interface events. The dialog leaf has no state to query later, so it
 * stores the line each event reports and compares that with its target; the profile leaf asks
 * SunnyAcreTutorial afresh.
 */
#include "progression/tutorial/DialogConditions.h"

#include "progression/dialogs/MyDialog.h"
#include "progression/profile/ProfileWindows.h"
#include "progression/tutorial/SunnyAcreTutorial.h"

namespace {
using WrittingHandler = engine::Delegate<void(std::shared_ptr<DialogData>, int32_t)>;
}  // namespace

// Dialogs are compared by pointer, not by content. Until an event arrives the index is -1 and the
// data null, so even an unset target does not match.
bool IsDialogWrittingState::_getResult() {
    return lastDialogData != nullptr && lastDialogIndex >= 0 && lastDialogData == targetData &&
           lastDialogIndex == targetIndex;
}

void IsDialogWrittingState::OnWritting(std::shared_ptr<DialogData> data, int32_t index) {
    // Stored before the handler runs, so that a check it makes sees the new line.
    lastDialogData = std::move(data);
    lastDialogIndex = index;
    HandleWatchedEvent();
}

void IsDialogWrittingState::AddListeners() {
    const auto handler = WrittingHandler::Bind<&IsDialogWrittingState::OnWritting>(this);
    // With None neither event is hooked. targetEvent must stay the same until RemoveListeners,
    // which picks the event by it again.
    if (targetEvent == DialogWrittingEvent::OnStartWritting) MyDialog::OnStartWritting += handler;
    if (targetEvent == DialogWrittingEvent::OnCompleteWritting) MyDialog::OnCompleteWritting += handler;
}

void IsDialogWrittingState::RemoveListeners() {
    const auto handler = WrittingHandler::Bind<&IsDialogWrittingState::OnWritting>(this);
    if (targetEvent == DialogWrittingEvent::OnStartWritting) MyDialog::OnStartWritting -= handler;
    if (targetEvent == DialogWrittingEvent::OnCompleteWritting) MyDialog::OnCompleteWritting -= handler;
}

bool IsFirstTimeCustomizedProfile::_getResult() { return SunnyAcreTutorial::FirstTimeCustomization(); }

void IsFirstTimeCustomizedProfile::AddListeners() {
    PlayerProfileUI::OnFinishFirstCustomization += WatchedEventHandler();
}

void IsFirstTimeCustomizedProfile::RemoveListeners() {
    PlayerProfileUI::OnFinishFirstCustomization -= WatchedEventHandler();
}
