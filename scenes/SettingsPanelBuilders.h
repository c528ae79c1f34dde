#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace TesseraFramework {
class MenuWindow;
}

// The settings window, opened from the heads-up display's settings button: the notifications
// toggle, the share button, the support mail and the website link, the code-entry field, and the
// "more games" row and strip. Its rows fill themselves each time it is shown.
struct SettingsPanelBuilders {
    static constexpr const char* kPanelName = "SettingsPanel";
    static constexpr const char* kWindowId = "Settings";
    // The web page the website button opens.
    static constexpr const char* kWebsiteSetting = "support.website";

    // The window, hidden, registered with the interface canvas's menu controller when there is one.
    static engine::GameObject* BuildSettingsPanel(engine::Transform* parent);
    // The heads-up display's button that opens it.
    static engine::GameObject* BuildSettingsButton(engine::Transform* parent);
};
