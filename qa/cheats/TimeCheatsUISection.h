#pragma once

#include "engine/runtime/Ref.h"
#include "qa/cheats/CheatsUISection.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace DuvorOvudoreva::Cheats {

// Moves the game clock by days and hours without touching the device clock, or back to it.
class TimeCheatsUISection : public CheatsUISection {
public:
    engine::Ref<engine::ui::Text> currentTimeText;
    engine::Ref<engine::ui::Text> overwrittenTimeText;
    engine::Ref<engine::ui::InputField> daysInputField;
    engine::Ref<engine::ui::InputField> hoursInputField;
    engine::Ref<engine::ui::Button> overwriteTimeButton;
    engine::Ref<engine::ui::Button> resetTimeButton;
    engine::Ref<engine::ui::Button> reloadSceneButton;

    virtual void OnOverwriteHoursButtonClick();
    virtual void OnResetTimeButtonClick();
    virtual void OnReloadSceneButtonClick();

    // The two clock lines as the section shows them.
    static std::string CurrentLine();
    static std::string OverwrittenLine();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace DuvorOvudoreva::Cheats
