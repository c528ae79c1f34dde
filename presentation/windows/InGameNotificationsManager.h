#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/util/ManagerBase.h"
#include "engine/base/Event.h"

// One recorded badge: an item id and the tag that names where it belongs.
struct InGameNotificationData {
    std::string notificationID;
    std::string notificationTag;
};

// New-item badges, in memory only: a restart clears them all.
class InGameNotificationsManager : public ManagerBase {
public:
    engine::Event<void()> OnUpdateInGameNotifications;
    std::unordered_map<std::string, InGameNotificationData> notificationsDictionary;

    static InGameNotificationsManager* Instance();

    // The first tag recorded for an id stays.
    void CreateNotification(const std::string& notificationId, const std::string& tag);
    void DeleteNotification(const std::string& notificationId);
    bool ExistNotification(std::string_view notificationId) const;
    bool ExistNotificationTag(std::string_view notificationTag) const;
    // Tells the badges to re-check; creating and deleting do not, so callers batch.
    void Sync() { OnUpdateInGameNotifications.Invoke(); }
    void Initialize() { CompleteLoading(); }
};

struct InGameNotificationTags {
    static constexpr std::string_view NONE = "None";
    static constexpr std::string_view SEED_STORE = "SeedStore";
    static constexpr std::string_view FURNI_INVENTORY = "FurniInventory";
    static constexpr std::string_view SALE_BOX = "SaleBox";
    static constexpr std::string_view FEATURE = "Feature";
    static constexpr std::string_view FUNCTIONAL_DECORATION_INVENTORY = "StandInventory";
    static constexpr std::string_view NEW_FURNI_ON_STORE = "FurniOnStore";
    static constexpr std::string_view STAND = "Stand";
    static constexpr std::string_view SET = "Set";
};
