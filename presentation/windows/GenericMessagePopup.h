#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuPopup.h"

// A popup that pages through its messages, one per click, and hides after the last. Each entry
// is a localisation key, or a plain text shown as it is when no such key exists.
class GenericMessagePopup : public TesseraFramework::MenuPopup {
public:
    engine::Ref<engine::ui::Text> messageText;
    std::vector<std::string> messages;
    int32_t indexMessage = 0;

    void Initialize() override;

    void OnClick();
    void ShowMessage();
    void Close();

private:
    void HandleStartShowing();
};
