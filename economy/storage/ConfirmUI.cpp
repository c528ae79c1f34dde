/*
 * Charges the wallet for a storage upgrade and then returns to the storage window. SetData must
 * supply the price first, since ConfirmAction charges currentPrice as it stands.
 */
#include "economy/storage/ConfirmUI.h"

#include <string>

#include "economy/storage/StorageManager.h"
#include "economy/storage/StorageUI.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "presentation/windows/MenuController.h"

using TesseraFramework::MenuController;

void ConfirmUI::SetData(int32_t price) {
    currentPrice = price;
    if (priceText) priceText->SetText(std::to_string(price));
}

void ConfirmUI::ConfirmAction() {
    StorageManager* storage = StorageManager::instance();
    // At the top level the coins would be taken for nothing.
    if (storage == nullptr || !storage->CanUpgrade()) {
        engine::Debug::LogWarning("Storage: already at its highest level; nothing was charged");
        return;
    }
    CurrencyManager* wallet = CurrencyManager::Instance();
    // The exact sum is enough: 100 coins against a price of 100 pass and leave 0.
    if (wallet->RealCoins() < currentPrice) {
        if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayNotEnoughCoinsFeedback();
        return;
    }
    wallet->UpdateCoins(-currentPrice);
    storage->UpgradeStorage();
    MenuController* menus = MenuController::Instance();
    // Leaves this confirmation before asking for the storage window, by which time the upgrade has
    // been made.
    menus->GoBack();
    menus->ShowWindow(StorageUI::kWindowId, true);
}

void FullStorageUI::OpenUpgrageWindow() {
    MenuController::Instance()->ShowWindow(StorageUI::kWindowId, true);
}
