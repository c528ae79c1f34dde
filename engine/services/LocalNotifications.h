#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"

// The device's local notification service, as the phone keeps it: channels the app registers,
// and notifications scheduled for a local time, which outlive the run (kept in the player data
// folder). A notification posted to a channel that was never registered is dropped, with a
// warning. An id is the app's own name for a notification; the service does not merge
// notifications of the same id (the app cancels the old one first). Main thread only.
namespace engine::services {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

struct LocalNotification {
    std::string id;
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    Color color = Color::white;
    DateTime fireTime;
    // Zero: fires once.
    TimeSpan repeatInterval = TimeSpan::Zero;
};

class LocalNotifications {
public:
    static constexpr const char* FileName = "notifications.json";

    static void RegisterChannel(const NotificationChannel& channel);
    static bool HasChannel(std::string_view id);
    static std::vector<NotificationChannel> channels();

    // Schedules it; false (nothing kept) when its channel is not registered.
    static bool Schedule(const LocalNotification& notification);
    static void Cancel(std::string_view id);
    static void CancelAll();
    // Scheduled and not yet cancelled, oldest first (read from disk).
    static std::vector<LocalNotification> scheduled();

    static void Reset();
};

}  // namespace engine::services
