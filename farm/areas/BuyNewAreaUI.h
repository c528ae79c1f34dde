#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

class TilemapUnlockableBlock;

// The window "BuyNewArea": the price of the next farm area and the button that buys the
// targeted area with coins.
class BuyNewAreaUI : public TesseraFramework::MenuWindow {
public:
    engine::Ref<engine::ui::Text> coinsPriceText;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Color enableColor = engine::Color::white;
    engine::Color disableColor{0.6f, 0.6f, 0.6f, 1.0f};
    int32_t newAreaPrice = 0;

    TilemapUnlockableBlock* TargetingUnlockableBlock() const { return _targetingUnlockableBlock.get(); }
    // Aims the window at the area; the area's badge is cleared.
    void TargetingUnlockableBlock(TilemapUnlockableBlock* block);

    void OnClickBuyWithCoinsButton();
    void OnClickBuyWithGemsButton() {}

    void Initialize() override;

private:
    void HandleStartShowing();
    void HandleStartHiding();

    engine::Ref<TilemapUnlockableBlock> _targetingUnlockableBlock;
};
