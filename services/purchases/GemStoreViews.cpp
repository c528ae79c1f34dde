/*
 * Connects the two gem store views and the pack buttons to the purchasing manager. A tap on a
 * button goes through the gem page to GemPackFlight::Buy, and the outcome comes back through the
 * manager's events, which the views join in Start and leave in OnDestroy. A credited pack then
 * flies from the view's position. Its Flight stays in flights_ so that hiding or destroying the
 * view can release the gems still held.
 */
#include "services/purchases/GemStoreViews.h"

#include "economy/stores/SeedStoreData.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Transform.h"

using TesseraFramework::InAppPurchasingManager;
using TesseraFramework::StoreProductData;

namespace {

template <class View>
void Attach(View* view) {
    // Instance() creates the manager when there is none, so the view can subscribe whichever of
    // the two starts first.
    InAppPurchasingManager* manager = InAppPurchasingManager::Instance();
    view->iapManager = manager;
    manager->OnProductPurchased +=
        InAppPurchasingManager::ProductPurchased::Handler::template Bind<&View::OnProductPurchased>(view);
    manager->PurchaseFail += engine::Delegate<void()>::Bind<&View::OnPurchaseFail>(view);
}

template <class View>
void Detach(View* view) {
    // Goes by the stored reference and not by Instance(), which could create a new manager during
    // teardown. The Bind calls must name the same method and view as in Attach to match the added
    // handlers.
    if (InAppPurchasingManager* manager = view->iapManager.get()) {
        manager->OnProductPurchased -=
            InAppPurchasingManager::ProductPurchased::Handler::template Bind<&View::OnProductPurchased>(view);
        manager->PurchaseFail -= engine::Delegate<void()>::Bind<&View::OnPurchaseFail>(view);
    }
}

void Failed(engine::GameObject* loadingScreen) {
    if (loadingScreen != nullptr) loadingScreen->SetActive(false);
    engine::Debug::LogError("Purchase failed");
}

}  // namespace

// ---- MainStoreGemContainer ----

void MainStoreGemContainer::Start() { Attach(this); }

// A hidden view lets its held gems through at once, so the counter does not wait for particles to
// land.
void MainStoreGemContainer::OnDisable() { GemPackFlight::CutShort(flights_); }

void MainStoreGemContainer::OnDestroy() {
    // Nothing is left to release if OnDisable ran before, as CutShort empties the list.
    GemPackFlight::CutShort(flights_);
    Detach(this);
}

void MainStoreGemContainer::BuyProduct(const StoreProductData& product) {
    GemPackFlight::Buy(iapManager.get(), loadingScreen.get(), refusedNotice.get(), product);
}

void MainStoreGemContainer::OnProductPurchased(const std::string&, StoreProductData* entry,
                                               const engine::services::Product& product) {
    GemPackFlight::OnPurchased(*this, loadingScreen.get(), iapManager.get(), entry, product,
                               transform()->position() + particleSpawnOffset, flights_);
}

void MainStoreGemContainer::OnPurchaseFail() { Failed(loadingScreen.get()); }

void MainStoreGemContainer::ChangeGemsForCoins() {
    CurrencyManager* wallet = CurrencyManager::Instance();
    if (wallet->RealGems() <= 0) {
        if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayNotEnoughGemsFeedback();
        return;
    }
    // Used unless the seed store's data gives its own rate.
    int32_t coins = 100;
    if (SeedStoreManager* store = SeedStoreManager::instance(); store != nullptr && store->storeData)
        coins = store->storeData->coinsToGiveForGem;
    wallet->UpdateGems(-1);
    wallet->UpdateCoins(coins);
}

// ---- GemStoreUI ----

void GemStoreUI::Start() {
    MenuWindow::Start();
    Attach(this);
}

void GemStoreUI::OnDisable() {
    // The view's own cleanup runs before the base class's, the reverse of the order in Start.
    GemPackFlight::CutShort(flights_);
    MenuWindow::OnDisable();
}

void GemStoreUI::OnDestroy() {
    GemPackFlight::CutShort(flights_);
    Detach(this);
    MenuWindow::OnDestroy();
}

void GemStoreUI::BuyProduct(const StoreProductData& product) {
    GemPackFlight::Buy(iapManager.get(), loadingScreen.get(), refusedNotice.get(), product);
}

void GemStoreUI::OnProductPurchased(const std::string&, StoreProductData* entry,
                                    const engine::services::Product& product) {
    GemPackFlight::OnPurchased(*this, loadingScreen.get(), iapManager.get(), entry, product,
                               transform()->position() + particleSpawnOffset, flights_);
}

void GemStoreUI::OnPurchaseFail() { Failed(loadingScreen.get()); }

// ---- IAPButton ----

void IAPButton::Start() {
    InAppPurchasingManager* manager = InAppPurchasingManager::Instance();
    iapManager = manager;
    // An entry set beforehand is kept. The pointer refers into myProducts, so that vector must not
    // grow or be replaced while the button lives.
    if (productData == nullptr && manager->purchasingConfig) {
        for (auto& entry : manager->purchasingConfig->myProducts)
            if (entry.Id == productId) productData = &entry;
    }
    // The event fires when the store becomes ready; a button that starts after that would miss it,
    // so it reads its price at once.
    if (manager->IsInitialized()) {
        SetPrice();
    } else {
        manager->OnFinishInitialization +=
            engine::Delegate<void(engine::services::StoreController*, engine::services::ExtensionProvider*)>::
                Bind<&IAPButton::OnInitialized>(this);
    }
}

void IAPButton::OnDestroy() {
    if (InAppPurchasingManager* manager = iapManager.get())
        manager->OnFinishInitialization -=
            engine::Delegate<void(engine::services::StoreController*, engine::services::ExtensionProvider*)>::
                Bind<&IAPButton::OnInitialized>(this);
}

void IAPButton::OnInitialized(engine::services::StoreController*, engine::services::ExtensionProvider*) {
    SetPrice();
}

void IAPButton::BuyProduct() {
    // Without a matching catalogue entry the tap does nothing.
    if (gemStore && productData != nullptr) gemStore->BuyProduct(*productData);
}

void IAPButton::SetPrice() {
    if (!priceText || !iapManager) return;
    // The button's own id serves when there is no entry; GetProductPrice answers "0" for a product
    // the store does not know.
    priceText->SetText(iapManager->GetProductPrice(productData != nullptr ? productData->Id : productId));
}
