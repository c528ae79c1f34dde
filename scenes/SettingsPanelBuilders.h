#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

// The settings panel. It starts hidden; its rows fill themselves each time it is shown.
struct SettingsPanelBuilders {
    static constexpr const char* kPanelName = "SettingsPanel";
    // The panel with its "more games" row and strip, the notifications toggle, the share
    // button and the support row.
    static engine::GameObject* BuildSettingsPanel(engine::Transform* parent);
};
