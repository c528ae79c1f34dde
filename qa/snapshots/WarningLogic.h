/*
 * Declares a message box whose two buttons each close it, with an optional action per button. Set
 * the callbacks before calling ShowWarning.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace DuvorOvudoreva::Cheats {

// The snapshot section's notice box.
class WarningLogic : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> message;
    engine::Ref<engine::ui::Button> yes;
    engine::Ref<engine::ui::Button> no;

    // An empty option hides its button, so a one-button notice passes an empty option2.
    void SetTexts(const std::string& text, const std::string& option1, const std::string& option2);
    void ShowWarning();
    void CloseWarning();
    // Replaces every listener on both buttons, including the closing one from ShowWarning.
    void SetCallBacks(std::function<void()> yesAction, std::function<void()> noAction);

    bool IsShown() const { return gameObject()->activeSelf(); }
    std::string Text() const { return message ? message->text() : std::string(); }
    std::string YesLabel() const;
};

}  // namespace DuvorOvudoreva::Cheats
