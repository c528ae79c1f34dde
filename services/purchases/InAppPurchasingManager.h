#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/services/Purchasing.h"
#include "presentation/hub/NimboToolManager.h"
#include "services/purchases/StoreProductData.h"

namespace TesseraFramework {

// The single owner of the purchasing service: it registers the gem-pack catalogue, fills in the
// store's prices, starts purchases and tells its listeners about each result. It is also the
// one place where a bought pack reaches the wallet: the pack is credited to the real balance
// and saved, with its transaction id, before the store hears that the purchase is complete, so
// a crash in between replays the purchase at the next start without paying it twice. A pack
// without a catalogue entry stays unconfirmed and is paid once a build ships its entry.
// The views only animate: the credited gems are held back from the gem counter until the
// view that takes the flight lets them arrive.
class InAppPurchasingManager : public engine::MonoBehaviour, public engine::services::IStoreListener {
public:
    using Product = engine::services::Product;
    using ProductPurchased = engine::Event<void(const std::string&, StoreProductData*, const Product&)>;

    static constexpr const char* ObjectName = "InAppPurchasingManager";

    ProductPurchased OnProductPurchased;
    engine::Event<void()> PurchaseFail;
    engine::Event<void(engine::services::StoreController*, engine::services::ExtensionProvider*)>
        OnFinishInitialization;

    std::shared_ptr<InAppPurchasingConfig> purchasingConfig;
    bool isInstantiated = false;
    bool isInitialized = false;

    static engine::services::StoreController* m_StoreController;
    static engine::services::ExtensionProvider* m_StoreExtensionProvider;

    // Made on first use (object "InAppPurchasingManager", kept across scene loads).
    static InAppPurchasingManager* Instance();
    static void Instance(InAppPurchasingManager* manager);

    bool IsInitialized() const { return isInitialized; }

    // Starts the purchase when the store is ready and offers the product; false otherwise
    // (nothing started, nothing logged).
    bool BuyProduct(const std::string& productId);
    bool BuyProduct(const StoreProductData& product) { return BuyProduct(product.Id); }

    // The store's price text; "0" (logged) before the store is ready or for a product it lacks.
    std::string GetProductPrice(const std::string& productId);
    std::string GetProductPrice(const StoreProductData& product) { return GetProductPrice(product.Id); }

    void RestorePurchases();

    // The view that flies a just-bought pack takes its held gems here, once per transaction:
    // the amount it must release, 0 when another view took it (or nothing is held). Only
    // during the OnProductPurchased call.
    int32_t ClaimFlight(const std::string& transactionId);

    // The saved list of credited transactions (a JSON array of ids in the save store). An
    // unreadable list is kept in a file beside the preferences and the ids it still shows are kept.
    static constexpr const char* CreditedCollection = "Currency";
    static constexpr const char* CreditedName = "CreditedGemPacks";
    static bool IsCredited(const std::string& transactionId);

    // IStoreListener
    void OnInitializeFailed(engine::services::InitializationFailureReason reason) override;
    engine::services::PurchaseProcessingResult ProcessPurchase(const Product& purchased) override;
    void OnPurchaseFailed(const Product& product, engine::services::PurchaseFailureReason reason) override;
    void OnInitialized(engine::services::StoreController* controller,
                       engine::services::ExtensionProvider* extensions) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RegisterCatalogue();
    // Pays the pack and records its transaction, both saved; false when nothing was paid (already
    // credited, or the damaged list could not be kept aside).
    static bool Credit(const StoreProductData& entry, const std::string& transactionId);

    struct Flight {
        std::string transactionId;
        int32_t amount = 0;
        bool claimed = false;
    };
    Flight flight_;
};

// A product button that announces its product; nothing in the game listens (scene wiring).
class ButtonBuyProduct : public engine::MonoBehaviour {
public:
    StoreProductData* product = nullptr;
    static inline engine::Event<void(StoreProductData*)> OnClickProductButton;
    void OnClickButton();
};

}  // namespace TesseraFramework

namespace Corvane::CentrilizedManager {

// The purchases' tool manager; it has nothing to prepare.
class ToolIAPManager : public NimboToolManager {
public:
    void Init() override {}
};

}  // namespace Corvane::CentrilizedManager
