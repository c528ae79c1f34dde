/*
 * Ties a toggle to the stored notification switch that NotificationManager checks before
 * scheduling. Awake subscribes to the toggle, OnEnable loads the stored value into it, and each
 * change is written back and mirrored by two status objects.
 */
#include "services/notifications/ToggleNotifications.h"

#include "engine/base/Debug.h"
#include "engine/services/LocalNotifications.h"
#include "engine/storage/PlayerPrefs.h"
#include "presentation/hub/Nimbo.h"
#include "services/notifications/NotificationManager.h"

void ToggleNotifications::Awake() {
    toggleBox = GetComponent<engine::ui::Toggle>();
    if (toggleBox)
        toggleBox->onValueChanged.AddListener(
            engine::Delegate<void(bool)>::Bind<&ToggleNotifications::OnToggleChange>(this));
}

void ToggleNotifications::OnEnable() {
    // Set without notifying, because a notification would run OnToggleChange, which writes the
    // preference and, when off, cancels everything scheduled.
    if (toggleBox)
        toggleBox->SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt(NotificationManager::RegisteredKey, 1) ==
                                        1);
    UpdateStatusObject();
}

void ToggleNotifications::OnToggleChange(bool value) {
    engine::Debug::Log(std::string("Toggle value : ") + (value ? "True" : "False"));
    // The hub may be absent. The cancelling and the stored value below do not depend on it.
    NotificationManager* scheduler = Nimbo::Instance() != nullptr ? Nimbo::Notifications() : nullptr;
    if (value) {
        if (scheduler != nullptr) scheduler->RegisterNotificationTypes();
    } else {
        if (scheduler != nullptr) scheduler->UnRegisterFromNotifications();
        // Off means off: nothing already scheduled may still arrive.
        engine::services::LocalNotifications::CancelAll();
    }
    engine::PlayerPrefs::SetInt(NotificationManager::RegisteredKey, value ? 1 : 0);
    UpdateStatusObject();
}

void ToggleNotifications::UpdateStatusObject() {
    if (!statusOn || !statusOff) return;
    // The toggle decides when there is one. Without it the stored value is read, so OnToggleChange
    // has to save before calling here.
    const bool on = toggleBox ? toggleBox->isOn()
                              : engine::PlayerPrefs::GetInt(NotificationManager::RegisteredKey, 1) == 1;
    statusOn->SetActive(on);
    statusOff->SetActive(!on);
}
