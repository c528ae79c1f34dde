#include "services/notifications/LocalNotificationsData.h"

#include "engine/storage/AssetTypes.h"

namespace {
const engine::AssetTypes::Registrar<LocalNotificationsData> kType{"LocalNotificationsData"};
}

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
