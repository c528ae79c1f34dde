#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"
#include "services/purchases/GemPackFlight.h"
#include "services/purchases/InAppPurchasingManager.h"

// The gem page of the main store: one product button per pack, and the one-gem exchange.
class MainStoreGemContainer : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<TesseraFramework::InAppPurchasingManager> iapManager;
    engine::Vector3 particleSpawnOffset{0, 1, 0};
    // Shown when a purchase cannot start (the store is not ready or lacks the pack).
    engine::Ref<engine::GameObject> refusedNotice;

    void BuyProduct(const TesseraFramework::StoreProductData& product);
    // One gem for the seed store's coins; the not-enough feedback without a gem.
    void ChangeGemsForCoins();

    void OnProductPurchased(const std::string& productId, TesseraFramework::StoreProductData* entry,
                            const engine::services::Product& product);
    void OnPurchaseFail();

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<GemPackFlight::Flight>> flights_;
};

// The gem store window: the same purchases, without the exchange.
class GemStoreUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "GemStore";

    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<TesseraFramework::InAppPurchasingManager> iapManager;
    engine::Vector3 particleSpawnOffset{0, 1, 0};
    engine::Ref<engine::GameObject> refusedNotice;

    void BuyProduct(const TesseraFramework::StoreProductData& product);

    void OnProductPurchased(const std::string& productId, TesseraFramework::StoreProductData* entry,
                            const engine::services::Product& product);
    void OnPurchaseFail();

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<GemPackFlight::Flight>> flights_;
};

// One pack's button: its price, and its purchase through the gem page.
class IAPButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> priceText;
    // An entry of the manager's catalogue, found by id when the button starts.
    std::string productId;
    TesseraFramework::StoreProductData* productData = nullptr;
    engine::Ref<MainStoreGemContainer> gemStore;
    engine::Ref<TesseraFramework::InAppPurchasingManager> iapManager;

    void BuyProduct();
    void SetPrice();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnInitialized(engine::services::StoreController*, engine::services::ExtensionProvider*);
};
