/*
 * Keeps the coin and gem labels of a store in step with the wallet. Start subscribes to the
 * wallet's load and balance events, and the handlers read the balance afresh, so no amount is
 * cached here. OnDestroy takes the same subscriptions off again.
 */
#include "economy/stores/SeedStoreCoinsUI.h"

#include "economy/wallet/CurrencyManager.h"
#include "engine/base/ResetRegistry.h"

namespace {

engine::Ref<SeedStoreCoinsUI>& InstanceRef() {
    static engine::Ref<SeedStoreCoinsUI> instance;
    return instance;
}

const engine::AutoReset kResetInstance{engine::QualifiedTypeName<SeedStoreCoinsUI>(),
                                       [] { InstanceRef().reset(); }};

}  // namespace

SeedStoreCoinsUI* SeedStoreCoinsUI::instance() { return InstanceRef().get(); }

void SeedStoreCoinsUI::Awake() { InstanceRef() = this; }

void SeedStoreCoinsUI::Start() {
    currencyManager = CurrencyManager::Instance();
    wallet_ = currencyManager;
    currencyManager->FinishLoading +=
        engine::Delegate<void()>::Bind<&SeedStoreCoinsUI::OnFinishLoadingCurrency>(this);
    currencyManager->OnRealCoinsUpdate +=
        engine::Delegate<void()>::Bind<&SeedStoreCoinsUI::OnCoinsUpdate>(this);
    currencyManager->OnRealGemsUpdate +=
        engine::Delegate<void()>::Bind<&SeedStoreCoinsUI::OnGemsUpdate>(this);
    // A wallet that finished loading before this Start is shown at once, without waiting for its
    // event.
    if (currencyManager->FinishedLoading()) OnFinishLoadingCurrency();
}

void SeedStoreCoinsUI::OnDestroy() {
    // Cleared only if it still points here, so a newer counter that has taken the slot in Awake
    // keeps it. Done before the wallet check, whose early return would skip it.
    if (InstanceRef().get() == this) InstanceRef().reset();
    CurrencyManager* wallet = wallet_.get();
    if (wallet == nullptr) return;
    // Each delegate has to be bound to the same method and object as in Start to match the one
    // being removed.
    wallet->FinishLoading -= engine::Delegate<void()>::Bind<&SeedStoreCoinsUI::OnFinishLoadingCurrency>(this);
    wallet->OnRealCoinsUpdate -= engine::Delegate<void()>::Bind<&SeedStoreCoinsUI::OnCoinsUpdate>(this);
    wallet->OnRealGemsUpdate -= engine::Delegate<void()>::Bind<&SeedStoreCoinsUI::OnGemsUpdate>(this);
}

void SeedStoreCoinsUI::OnFinishLoadingCurrency() {
    OnCoinsUpdate();
    OnGemsUpdate();
}

void SeedStoreCoinsUI::OnCoinsUpdate() {
    if (coinsText) coinsText->SetText(std::to_string(CurrencyManager::Instance()->RealCoins()));
}

void SeedStoreCoinsUI::OnGemsUpdate() {
    if (gemsText) gemsText->SetText(std::to_string(CurrencyManager::Instance()->RealGems()));
}

void SeedStoreCoinsUI::PlayNotEnoughCoinsFeedback() {
    if (notEnoughCoinsFeedback) notEnoughCoinsFeedback->PlayFeedbacks();
}

void SeedStoreCoinsUI::PlayNotEnoughGemsFeedback() {
    if (notEnoughGemsFeedback) notEnoughGemsFeedback->PlayFeedbacks();
}
