#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Toggle.h"

// The settings toggle of notifications. Switching it off also takes away what is scheduled.
class ToggleNotifications : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Toggle> toggleBox;
    engine::Ref<engine::GameObject> statusOn;
    engine::Ref<engine::GameObject> statusOff;

    void OnToggleChange(bool value);
    void UpdateStatusObject();

protected:
    void Awake() override;
    void OnEnable() override;
};
