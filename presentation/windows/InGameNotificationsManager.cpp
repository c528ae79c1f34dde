/*
 * Holds the recorded notifications in a map by id and answers whether an id or a tag is present.
 * The single manager is created on the first call to Instance, on an object that survives scene
 * changes.
 */
#include "presentation/windows/InGameNotificationsManager.h"

#include <algorithm>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

namespace {

engine::Ref<InGameNotificationsManager>& Shared() {
    static engine::Ref<InGameNotificationsManager> instance;
    return instance;
}

// Drops the shared reference on a reset, so the next Instance call builds a new manager with an
// empty map.
const engine::AutoReset kReset{engine::QualifiedTypeName<InGameNotificationsManager>(),
                               [] { Shared().reset(); }};

}  // namespace

InGameNotificationsManager* InGameNotificationsManager::Instance() {
    if (Shared()) return Shared().get();
    engine::GameObject* go = engine::GameObject::Create("InGameNotificationsManager");
    // Inactive while the component is added, so its start-up callbacks wait until the manager is
    // registered and marked as loaded.
    go->SetActive(false);
    auto* manager = go->AddComponent<InGameNotificationsManager>();
    // Stored before loading completes and the object wakes, so a nested Instance call gets this
    // manager instead of creating another.
    Shared() = manager;
    // Nobody can have subscribed yet; dependants read the flag.
    manager->CompleteLoading();
    go->SetActive(true);
    engine::Object::DontDestroyOnLoad(go);
    return manager;
}

void InGameNotificationsManager::CreateNotification(const std::string& notificationId,
                                                    const std::string& tag) {
    // try_emplace leaves an existing entry untouched.
    notificationsDictionary.try_emplace(notificationId, InGameNotificationData{notificationId, tag});
}

void InGameNotificationsManager::DeleteNotification(const std::string& notificationId) {
    notificationsDictionary.erase(notificationId);
}

bool InGameNotificationsManager::ExistNotification(std::string_view notificationId) const {
    return notificationsDictionary.count(std::string(notificationId)) != 0;
}

bool InGameNotificationsManager::ExistNotificationTag(std::string_view notificationTag) const {
    // Tags have no index, so this walks the entries until one matches.
    return std::any_of(notificationsDictionary.begin(), notificationsDictionary.end(),
                       [&](const auto& entry) { return entry.second.notificationTag == notificationTag; });
}
