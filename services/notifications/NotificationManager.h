#pragma once

#include <string>

#include "engine/base/DateTime.h"
#include "engine/runtime/MonoBehaviour.h"

// The hub's scheduler of device notifications. It honours the player's switch
// ("NotifcationsRegistered") and the outside lock ("NOTIFLOCK"), and keeps one notification
// per id: a new one replaces the one scheduled before it.
class NotificationManager : public engine::MonoBehaviour {
public:
    static constexpr const char* RegisteredKey = "NotifcationsRegistered";
    static constexpr const char* LockKey = "NOTIFLOCK";
    static constexpr const char* DefaultText = "ti tiri tiri ti ri... umh!";
    static constexpr const char* DailyId = "daily_notify";
    static constexpr const char* SmallIcon = "notifications_box";

    // Schedules it on the reminder channel; nothing (silently) when locked, switched off, or
    // when the time has passed. `soundName` is not used.
    void CreateNotification(engine::DateTime returnTime, const std::string& message, const std::string& title,
                            const std::string& idNotification, const std::string& soundName);
    void CreateNotification(int secondsToWait, const std::string& message, const std::string& title,
                            const std::string& idNotification, const std::string& soundName);
    void CancelNotifications();
    // Cancels the notification scheduled under this id, when there is one.
    void CancelNotification(const std::string& idNotification);

    void Init() {}
    void RegisterNotificationTypes() {}
    void UnRegisterFromNotifications() {}
};
