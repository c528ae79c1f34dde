/*
 * Schedules the mailbox reminder when the app is paused or quits. Both callbacks run the crops
 * step, which only logs, and then the mailbox step, which turns the installed time query into a
 * delay for SendNotification. That method looks up the texts in notificationsData and hands an
 * absolute time to the scheduler. Start registers the channel those reminders are posted on. The
 * live component is reached through a shared reference set in Awake and released in OnDestroy.
 */
#include "services/notifications/LocalNotificationsManager.h"

#include "core/util/StringExtentions.h"
#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/services/LocalNotifications.h"
#include "presentation/hub/Nimbo.h"
#include "services/notifications/NotificationManager.h"

namespace {

engine::Ref<LocalNotificationsManager>& Shared() {
    static engine::Ref<LocalNotificationsManager> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<LocalNotificationsManager>(),
                               [] { Shared().reset(); }};

}  // namespace

LocalNotificationsManager* LocalNotificationsManager::instance() { return Shared().get(); }

void LocalNotificationsManager::Awake() { Shared() = this; }

// A newer component may have taken the reference in its own Awake, so only the one still
// registered clears it.
void LocalNotificationsManager::OnDestroy() {
    if (Shared().get() == this) Shared().reset();
}

void LocalNotificationsManager::Start() {
    engine::services::LocalNotifications::RegisterChannel(
        {ReminderChannelId, "Reminder Channel", "Reminder notifications"});
}

// The field wins over the hub's scheduler. The result is null when neither exists, so callers must
// test it.
NotificationManager* LocalNotificationsManager::Scheduler() const {
    if (notifications) return notifications.get();
    Nimbo* hub = Nimbo::Instance();
    return hub != nullptr ? Nimbo::Notifications() : nullptr;
}

void LocalNotificationsManager::SendNotification(NotificationType notificationType, float notificationTime) {
    NotificationData entry;
    if (notificationsData) {
        for (const auto& candidate : notificationsData->notifications) {
            if (candidate.notificationType == notificationType) {
                entry = candidate;
                break;
            }
        }
    }
    const engine::DateTime time = engine::DateTime::Now().AddSeconds(notificationTime);
    // Without a scheduler nothing is scheduled, yet the log line below is still written.
    if (NotificationManager* scheduler = Scheduler())
        scheduler->CreateNotification(time, entry.body, entry.title, ToString(entry.notificationType), "");
    engine::Debug::Log(
        StringExtentions::SetColor("Create notification in: " + engine::Convert::ToString(notificationTime) +
                                       " seconds. Notification Title: " + entry.title,
                                   Colors::green));
}

void LocalNotificationsManager::SetCropsNotification() {
    engine::Debug::Log(
        StringExtentions::SetColor("Por ahora deshabilitar notificaciones de los crops", Colors::cyan));
}

namespace {
LocalNotificationsManager::MailboxTimeQuery& MailboxTime() {
    static LocalNotificationsManager::MailboxTimeQuery query = nullptr;
    return query;
}
}  // namespace

void LocalNotificationsManager::SetMailboxTimeQuery(MailboxTimeQuery query) { MailboxTime() = query; }

// The delay is the query's answer raised to the minimum. Without data the minimum is 60, so an
// answer of 12 gives 60 and one of 5400 stays 5400. With no query or no answer the minimum itself
// is used.
void LocalNotificationsManager::SetMailboxNotification() {
    const float minimum = notificationsData ? notificationsData->minTimeToSendNotification : 60.0f;
    double seconds = minimum;
    if (MailboxTime() != nullptr)
        if (std::optional<double> remaining = MailboxTime()()) seconds = *remaining;
    if (seconds < minimum) seconds = minimum;
    SendNotification(NotificationType::Mailbox, static_cast<float>(seconds));
}

void LocalNotificationsManager::OnApplicationPause(bool paused) {
    // Coming back schedules and cancels nothing: the reminder stays for when the player leaves.
    if (!paused) return;
    SetCropsNotification();
    SetMailboxNotification();
}

// A quit that follows a pause schedules the reminder again under the same id, so the scheduler
// replaces the first one instead of adding another.
void LocalNotificationsManager::OnApplicationQuit() {
    SetCropsNotification();
    SetMailboxNotification();
}
