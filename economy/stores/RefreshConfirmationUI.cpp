/*
 * Runs one of two stored refresh actions, for a video or for gems, and then closes the window.
 * SetRefreshData has to supply the actions first.
 */
#include "economy/stores/RefreshConfirmationUI.h"

#include "economy/wallet/CurrencyManager.h"
#include "presentation/windows/MenuController.h"

using TesseraFramework::MenuController;

void RefreshConfirmationUI::SetRefreshData(engine::Delegate<void()> refreshAction, bool _canShowAD,
                                           engine::Delegate<void()> gemsRefreshAction) {
    refreshActionToExecute = std::move(refreshAction);
    canShowAD = _canShowAD;
    gemsRefreshActionToExecute = std::move(gemsRefreshAction);
}

void RefreshConfirmationUI::HandleCompleteShowAnimation() {
    MenuWindow::HandleCompleteShowAnimation();
    // With a price of 5, a balance of 4 disables the button and 5 enables it.
    if (gemsButton) gemsButton->SetInteractable(CurrencyManager::Instance()->RealGems() >= gemsToRefresh);
}

void RefreshConfirmationUI::RefreshByAD() {
    if (!canShowAD) return;
    if (refreshActionToExecute) refreshActionToExecute();
    MenuController::Instance()->GoBack(-1.0f);
}

void RefreshConfirmationUI::RefreshByGems() {
    CurrencyManager* wallet = CurrencyManager::Instance();
    // Checked again because the balance may have changed since the button was set. An empty action
    // returns before any gems are taken.
    if (wallet->RealGems() < gemsToRefresh || !gemsRefreshActionToExecute) return;
    wallet->UpdateGems(-gemsToRefresh);
    gemsRefreshActionToExecute();
    MenuController::Instance()->GoBack(-1.0f);
}
