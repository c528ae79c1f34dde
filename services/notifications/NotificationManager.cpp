/*
 * Turns a time, texts and an id into a device notification after checking the stored lock and the
 * player's switch. The overload taking seconds converts them to a time and joins the same path, so
 * the checks sit in one place. The cancel methods go straight to the device service and ignore
 * both settings.
 */
#include "services/notifications/NotificationManager.h"

#include "engine/base/Debug.h"
#include "engine/services/LocalNotifications.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/notifications/LocalNotificationsManager.h"

void NotificationManager::CreateNotification(engine::DateTime returnTime, const std::string& message,
                                             const std::string& title, const std::string& idNotification,
                                             const std::string& soundName) {
    (void)soundName;
    // A missing lock key reads as unlocked and a missing switch key as on, so a fresh install can
    // schedule.
    if (engine::PlayerPrefs::GetInt(LockKey, 0) == 1) return;
    if (engine::PlayerPrefs::GetInt(RegisteredKey, 1) == 0) return;
    if (engine::DateTime::Now() > returnTime) return;
    engine::services::LocalNotification notification;
    notification.id = idNotification;
    notification.channel = LocalNotificationsManager::ReminderChannelId;
    notification.title = title;
    notification.text = message.empty() ? DefaultText : message;
    notification.smallIcon = SmallIcon;
    notification.color = engine::Color::white;
    notification.fireTime = returnTime;
    if (idNotification == DailyId) notification.repeatInterval = engine::TimeSpan::FromDays(1);
    // Cancelling comes after the checks, so a refused call leaves the earlier notification with
    // this id in place. It comes before Schedule so that the new one takes over the id.
    engine::services::LocalNotifications::Cancel(idNotification);
    if (engine::services::LocalNotifications::Schedule(notification))
        engine::Debug::Log("Notification Registered");
}

void NotificationManager::CreateNotification(int secondsToWait, const std::string& message,
                                             const std::string& title, const std::string& idNotification,
                                             const std::string& soundName) {
    // A negative wait gives a time already past, which the other overload drops.
    CreateNotification(engine::DateTime::Now().AddSeconds(secondsToWait), message, title, idNotification,
                       soundName);
}

void NotificationManager::CancelNotifications() {
    engine::services::LocalNotifications::CancelAll();
    engine::Debug::Log("Cancel Notifications");
}

void NotificationManager::CancelNotification(const std::string& idNotification) {
    engine::services::LocalNotifications::Cancel(idNotification);
}
