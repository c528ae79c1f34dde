/*
 * Shows or hides a badge icon according to what the notifications manager has recorded. The icon
 * is checked when the id or tag is set, once the manager has loaded, and again at each update the
 * manager announces.
 */
#include "presentation/windows/InGameNotification.h"

#include "presentation/windows/InGameNotificationsManager.h"

void InGameNotification::SetNotificationID(std::string id) {
    notificationID_ = std::move(id);
    CheckCondition();
}

void InGameNotification::SetNotificationTag(std::string tag) {
    notificationTag_ = std::move(tag);
    CheckCondition();
}

void InGameNotification::Start() {
    InGameNotificationsManager* manager = InGameNotificationsManager::Instance();
    // The loaded flag is tested first because a manager that has already finished will not
    // announce it to a late subscriber.
    if (manager->FinishedLoading()) {
        Initialize();
    } else {
        manager->FinishLoading += engine::Delegate<void()>::Bind<&InGameNotification::Initialize>(this);
    }
}

void InGameNotification::Initialize() {
    CheckCondition();
    // Initialize can be called again: it re-checks the icon but must not subscribe a second time.
    if (subscribed_) return;
    subscribed_ = true;
    // Bound to this badge, so a destroyed badge is skipped rather than called.
    InGameNotificationsManager::Instance()->OnUpdateInGameNotifications +=
        engine::Delegate<void()>::Bind<&InGameNotification::CheckCondition>(this);
}

void InGameNotification::CheckCondition() {
    // The id wins when both are set; with neither, the icon is left as it is.
    if (!notificationID_.empty()) {
        CheckById();
    } else if (!notificationTag_.empty()) {
        CheckByTag();
    }
}

void InGameNotification::CheckById() {
    if (icon) icon->SetActive(InGameNotificationsManager::Instance()->ExistNotification(notificationID_));
}

void InGameNotification::CheckByTag() {
    if (icon) icon->SetActive(InGameNotificationsManager::Instance()->ExistNotificationTag(notificationTag_));
}
