/*
 * Describes the notification texts as records: each entry joins a title, body and subtitle to a
 * type, and the asset holds the list with its ID and a minimum time.
 */
#pragma once

#include <string>
#include <vector>

#include "core/catalogue/AssetReference_SO.h"
#include "engine/base/JsonUtility.h"

// ToString has a case for each value; a new value without one would come out as its number.
enum class NotificationType : int32_t { Crops = 0, Customer = 1, FurniStore = 2, Mailbox = 3 };

// The type's name, used as the notification's id ("Mailbox").
std::string ToString(NotificationType type);

struct NotificationData {
    std::string title;
    std::string body;
    std::string subTitle;
    NotificationType notificationType = NotificationType::Crops;
};
// Names the fields one by one, so a field added to the struct has to be added here to become part
// of the record.
ENGINE_RECORD(NotificationData, title, body, subTitle, notificationType)

// The notification texts per type (data "Notifications/LocalNotificationsData").
class LocalNotificationsData : public AssetReference_SO {
public:
    static constexpr const char* ASSET_PATH = "Notifications/LocalNotificationsData";

    std::string _ID;
    float minTimeToSendNotification = 60.0f;
    std::vector<NotificationData> notifications;

    const std::string& ID() const override { return _ID; }
    void ID(std::string value) override { _ID = std::move(value); }
};
ENGINE_RECORD_DERIVED(LocalNotificationsData, AssetReference_SO, _ID, minTimeToSendNotification,
                      notifications)
