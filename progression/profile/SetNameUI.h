#pragma once

#include <string>

#include "engine/runtime/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

// The name dialog "ChooseName": the player types or draws a player or farm name and hands it
// back to the profile window that opened it.
class SetNameUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "ChooseName";

    engine::Ref<engine::ui::Text> typeMode;
    engine::Ref<engine::ui::InputField> nameInput;
    bool isPlayerName = false;
    bool isTutorial = true;

    void SetTypeName(bool playerName, const std::string& name, bool tutorial);
    void RandomizeName();
    void ConfirmName();
};
