/*
 * Turns a NotificationData into a shown notification: text and icon are written first, then the
 * open mode decides which timer routine, if any, is started.
 */
#include "presentation/hub/NotificationPopup.h"

#include "engine/runtime/GameObject.h"

namespace Corvane::CentrilizedManager {

void NotificationPopup::Configure(const NotificationData& data) {
    if (engine::ui::Text* label = message()) {
        label->SetRichText(true);
        label->SetText(data.localizedText);
    }
    if (engine::ui::Image* icon = iconRenderer.get()) {
        icon->SetSprite(data.icon);
        icon->gameObject()->SetActive(data.icon != nullptr);
    }
    // Stored before a routine starts, because FinishAfter reads this field when its wait is over,
    // not the data passed in here.
    callerCommand = data.command;
    switch (data.openMode) {
        case StoryAlertOpenMode::waitToCloseByUserInput:
            // With waitTime 3 the accept button stays hidden for three seconds and then appears;
            // this mode never calls OnPopupFinish.
            SetAcceptShown(false);
            StartRoutine(ShowAcceptAfter(data.waitTime));
            break;
        case StoryAlertOpenMode::waitToAutoClose:
            SetAcceptShown(false);
            StartRoutine(FinishAfter(data.waitTime));
            break;
        // These modes start no timer and leave the accept button as it was.
        case StoryAlertOpenMode::wait:
        case StoryAlertOpenMode::close:
            break;
    }
}

void NotificationPopup::SetAcceptShown(bool shown) {
    if (engine::ui::Button* button = acceptButton.get()) button->gameObject()->SetActive(shown);
}

engine::Routine NotificationPopup::ShowAcceptAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    SetAcceptShown(true);
}

engine::Routine NotificationPopup::FinishAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // The caller decides what happens next, popping the popup among it.
    if (callerCommand != nullptr) callerCommand->OnPopupFinish();
}

}  // namespace Corvane::CentrilizedManager
