#pragma once

#include <memory>
#include <optional>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "services/notifications/LocalNotificationsData.h"

class NotificationManager;

// Registers the reminder channel and, whenever the game goes to the background or quits,
// schedules the mailbox reminder for when the mailbox is ready. Coming back (or starting
// again) takes the reminder away: the player is here to see the mailbox.
class LocalNotificationsManager : public engine::MonoBehaviour {
public:
    static constexpr const char* ReminderChannelId = "Reminder_Channel";

    std::shared_ptr<LocalNotificationsData> notificationsData;
    // The scheduler to hand notifications to; the hub's when unset.
    engine::Ref<NotificationManager> notifications;

    static LocalNotificationsManager* instance();

    // Seconds until the mailbox's next reward, or none without a mailbox. The mailbox sits above
    // the notifications and installs the question when it wakes; kept across the statics' reset,
    // as a link-time hook.
    using MailboxTimeQuery = std::optional<double> (*)();
    static void SetMailboxTimeQuery(MailboxTimeQuery query);

    void SendNotification(NotificationType notificationType, float notificationTime);
    void SetMailboxNotification();
    void SetCropsNotification();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    NotificationManager* Scheduler() const;
};
