#pragma once

#include <string>

#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/hub/NavigationItem.h"

namespace Corvane::CentrilizedManager {

// A prompt with title, message and an accept button, which plays its open and close sounds
// through the hub's audio facade when it is shown and hidden.
class ModalPopup : public NavigationItem {
public:
    engine::Ref<engine::ui::Button> acceptButton;
    engine::Ref<engine::ui::Text> title_;
    engine::Ref<engine::ui::Text> message_;
    std::string openSFX = "MENU_OPEN";
    std::string closeSFX = "MENU_CLOSE";
    OpenCloseEvent onAcceptButton;

    // Null, with a warning, while the label is not set.
    engine::ui::Text* title() const;
    engine::ui::Text* message() const;

    void SetOnAccept(OpenCloseEvent onAccept) { onAcceptButton = std::move(onAccept); }
    virtual void OnAcceptButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

// A modal with an extra close button.
class ModalWithClosePopup : public ModalPopup {
public:
    engine::Ref<engine::ui::Button> closeButton;
    OpenCloseEvent onCloseButton;

    void SetonClose(OpenCloseEvent onClose) { onCloseButton = std::move(onClose); }
    virtual void OnCloseButton();

protected:
    void Start() override;
};

}  // namespace Corvane::CentrilizedManager
