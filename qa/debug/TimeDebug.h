#pragma once

#include <string>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

namespace engine::ui {
class InputField;
class Text;
class Toggle;
}  // namespace engine::ui

// A developer panel: the game's time with its offset, a toggle for that label and a field of
// hours that becomes the offset.
class TimeDebug : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> DateTimeUI;
    engine::Ref<engine::ui::Text> DateTime;
    engine::Ref<engine::ui::InputField> OverwritenHours;
    engine::Ref<engine::ui::Toggle> checkTimer;

    void OverwriteHours();
    void ShowTimer(bool value);
    // "yyyy/MM/dd HH:mm:ss (+offset)", as the panel shows the game's time.
    static std::string ClockText();

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    bool toggleWired_ = false;
};
