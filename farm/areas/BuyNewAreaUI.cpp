/*
 * Sells a farm area for coins. The area is targeted before the window is shown; showing it reads
 * the price and tints the button, a click takes the coins and starts the area's countdown, and
 * hiding deselects the area and drops the target. The tint is only a hint, as the click checks the
 * balance again.
 */
#include "farm/areas/BuyNewAreaUI.h"

#include <string>

#include "core/startup/GameData.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Image.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "presentation/windows/MenuController.h"

void BuyNewAreaUI::Initialize() {
    MenuWindow::Initialize();
    OnStartShowingEvent += engine::Delegate<void()>::Bind<&BuyNewAreaUI::HandleStartShowing>(this);
    OnStartHidingEvent += engine::Delegate<void()>::Bind<&BuyNewAreaUI::HandleStartHiding>(this);
}

void BuyNewAreaUI::TargetingUnlockableBlock(TilemapUnlockableBlock* block) {
    _targetingUnlockableBlock = block;
    if (block == nullptr) return;
    InGameNotificationsManager* badges = InGameNotificationsManager::Instance();
    if (badges != nullptr && badges->ExistNotification(block->blockID())) {
        badges->DeleteNotification(block->blockID());
        badges->Sync();
    }
}

void BuyNewAreaUI::HandleStartShowing() {
    std::shared_ptr<GameData> balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    newAreaPrice = balance ? balance->GetNewAreaPrice() : 0;
    if (coinsPriceText) coinsPriceText->SetText(std::to_string(newAreaPrice));
    CurrencyManager* wallet = CurrencyManager::Instance();
    // Having exactly the price is enough: with a price of 500, 500 coins give enableColor and 499
    // give disableColor. Without a wallet the button takes disableColor.
    const bool affordable = wallet != nullptr && wallet->RealCoins() >= newAreaPrice;
    if (buyButton)
        if (engine::ui::Image* image = buyButton->image())
            image->SetColor(affordable ? enableColor : disableColor);
}

void BuyNewAreaUI::HandleStartHiding() {
    // Deselecting goes through the target, so it must come before the reset.
    if (TilemapUnlockableBlock* block = _targetingUnlockableBlock.get()) block->IsSelected(false);
    _targetingUnlockableBlock.reset();
}

void BuyNewAreaUI::OnClickBuyWithCoinsButton() {
    // Coins pay for an area: with none targeted there is nothing to buy.
    TilemapUnlockableBlock* block = _targetingUnlockableBlock.get();
    if (block == nullptr) return;
    CurrencyManager* wallet = CurrencyManager::Instance();
    if (wallet == nullptr || wallet->RealCoins() < newAreaPrice) {
        if (CurrencyUI* counter = CurrencyUI::instance()) counter->PlayNotEnoughCoinsFeedback();
        return;
    }
    // The change is a negative amount, and the price is the one read when the window opened, so
    // the player pays what was displayed.
    wallet->UpdateCoins(-newAreaPrice);
    block->StartUnlockingTilemapBlock();
    if (TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance())
        menus->GoBack();
}
