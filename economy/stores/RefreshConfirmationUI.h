#pragma once

#include <cstdint>

#include "engine/base/Delegate.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "presentation/windows/MenuWindow.h"

// "RefreshConfirmation": a new stock for a rewarded video or for gems.
class RefreshConfirmationUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "RefreshConfirmation";

    int32_t gemsToRefresh = 5;
    engine::Ref<engine::ui::Button> gemsButton;
    // The video refresh, and the refresh that the gems pay for (it plays no video).
    engine::Delegate<void()> refreshActionToExecute;
    engine::Delegate<void()> gemsRefreshActionToExecute;
    bool canShowAD = true;

    void SetRefreshData(engine::Delegate<void()> refreshAction, bool _canShowAD,
                        engine::Delegate<void()> gemsRefreshAction = {});
    void RefreshByAD();
    // Charges only when the gems cover the price, and then refreshes.
    void RefreshByGems();
    void HandleCompleteShowAnimation() override;
};
