/*
 * Turns a notification type into its name; a number outside the four known ones, say 7, comes back
 * as "7".
 */
#include "services/notifications/LocalNotificationsData.h"

std::string ToString(NotificationType type) {
    switch (type) {
        case NotificationType::Crops:
            return "Crops";
        case NotificationType::Customer:
            return "Customer";
        case NotificationType::FurniStore:
            return "FurniStore";
        case NotificationType::Mailbox:
            return "Mailbox";
    }
    return std::to_string(static_cast<int32_t>(type));
}
