#include "economy/framework/TransactionManager.h"

#include "economy/wallet/CurrencyManager.h"

int32_t TransactionManager::Coins() { return CurrencyManager::Instance()->RealCoins(); }

void TransactionManager::Coins(int32_t value) {
    CurrencyManager* wallet = CurrencyManager::Instance();
    wallet->UpdateCoins(static_cast<int32_t>(static_cast<int64_t>(value) - wallet->RealCoins()));
}

int32_t TransactionManager::Gems() { return CurrencyManager::Instance()->RealGems(); }

void TransactionManager::Gems(int32_t value) {
    CurrencyManager* wallet = CurrencyManager::Instance();
    wallet->UpdateGems(static_cast<int32_t>(static_cast<int64_t>(value) - wallet->RealGems()));
}

bool TransactionManager::TryChargeCoins(int32_t price) {
    CurrencyManager* wallet = CurrencyManager::Instance();
    if (price < 0 || wallet->RealCoins() < price) return false;
    wallet->UpdateCoins(-price);
    return true;
}

bool TransactionManager::TryChargeGems(int32_t price) {
    CurrencyManager* wallet = CurrencyManager::Instance();
    if (price < 0 || wallet->RealGems() < price) return false;
    wallet->UpdateGems(-price);
    return true;
}
