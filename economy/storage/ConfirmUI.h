#pragma once

#include <cstdint>

#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

// The window "BuyUpgradeStorage": confirms the price of the barn's next level.
class ConfirmUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "BuyUpgradeStorage";

    engine::Ref<engine::ui::Text> priceText;
    int32_t currentPrice = 0;

    void SetData(int32_t price);
    // Charges and upgrades only when the barn can still grow and the coins suffice; otherwise
    // it stays open (with the not-enough-coins feedback when the coins are short).
    void ConfirmAction();
};

// The window "FullStorage": a harvest found no room; offers the way to the barn.
class FullStorageUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "FullStorage";

    void OpenUpgrageWindow();
};
