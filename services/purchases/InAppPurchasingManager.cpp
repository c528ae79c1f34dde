#include "services/purchases/InAppPurchasingManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/save/SaveManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"

namespace TesseraFramework {

using DuvorOvudoreva::SaveManager;
using engine::services::PurchaseProcessingResult;

engine::services::StoreController* InAppPurchasingManager::m_StoreController = nullptr;
engine::services::ExtensionProvider* InAppPurchasingManager::m_StoreExtensionProvider = nullptr;

namespace {

engine::Ref<InAppPurchasingManager>& Shared() {
    static engine::Ref<InAppPurchasingManager> instance;
    return instance;
}

const engine::AutoReset kReset{"TesseraFramework::InAppPurchasingManager", [] {
                                   Shared().reset();
                                   InAppPurchasingManager::m_StoreController = nullptr;
                                   InAppPurchasingManager::m_StoreExtensionProvider = nullptr;
                                   ButtonBuyProduct::OnClickProductButton.Clear();
                               }};

std::vector<std::string> CreditedList() {
    const std::string text = SaveManager::GetPersistentVariable<std::string>(
        InAppPurchasingManager::CreditedCollection, InAppPurchasingManager::CreditedName, std::string());
    std::vector<std::string> ids;
    if (text.empty()) return ids;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        engine::Debug::LogError("The credited gem packs' list is unreadable");
        return ids;
    }
    for (const auto& id : doc)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

}  // namespace

StoreProductData* InAppPurchasingConfig::StoreProductFromStringId(const std::string& id) {
    for (auto& product : myProducts)
        if (product.Id == id) return &product;
    engine::Debug::LogError("Store product with id: " + id + " was not found");
    return nullptr;
}

InAppPurchasingManager* InAppPurchasingManager::Instance() {
    if (!Shared()) {
        engine::GameObject* go = engine::GameObject::Create(ObjectName);
        go->SetActive(false);
        auto* manager = go->AddComponent<InAppPurchasingManager>();
        Shared() = manager;
        manager->purchasingConfig =
            engine::Resources::Load<InAppPurchasingConfig>(InAppPurchasingConfig::AssetName);
        manager->RegisterCatalogue();
        manager->isInstantiated = true;
        go->SetActive(true);
        engine::Object::DontDestroyOnLoad(go);
    }
    return Shared().get();
}

void InAppPurchasingManager::Instance(InAppPurchasingManager* manager) { Shared() = manager; }

void InAppPurchasingManager::Awake() {
    if (isInstantiated) return;
    // Placed in a scene by its author, with its catalogue set there.
    Shared() = this;
    RegisterCatalogue();
    isInstantiated = true;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void InAppPurchasingManager::OnDestroy() {
    engine::services::Purchasing::RemoveListener(this);
    if (Shared().get() == this) {
        Shared().reset();
        m_StoreController = nullptr;
        m_StoreExtensionProvider = nullptr;
    }
}

void InAppPurchasingManager::RegisterCatalogue() {
    if (!purchasingConfig) return;
    engine::services::ConfigurationBuilder builder;
    for (const auto& product : purchasingConfig->myProducts)
        builder.AddProduct(product.Id, product.productType,
                           {{engine::services::Purchasing::AppleAppStore, product.ios_id},
                            {engine::services::Purchasing::GooglePlay, product.android_id}});
    engine::services::Purchasing::Initialize(this, builder);
}

void InAppPurchasingManager::OnInitialized(engine::services::StoreController* controller,
                                           engine::services::ExtensionProvider* extensions) {
    m_StoreController = controller;
    m_StoreExtensionProvider = extensions;
    if (purchasingConfig) {
        for (auto& entry : purchasingConfig->myProducts)
            if (auto* product = controller->WithID(entry.Id))
                entry.localizedPriceString = product->metadata.localizedPriceString;
    }
    isInitialized = true;
    if (OnFinishInitialization.HasHandlers()) OnFinishInitialization.Invoke(controller, extensions);
}

void InAppPurchasingManager::OnInitializeFailed(engine::services::InitializationFailureReason reason) {
    engine::Debug::LogError("Failed initialization: " + std::string(engine::services::ToString(reason)));
    isInitialized = false;
}

bool InAppPurchasingManager::BuyProduct(const std::string& productId) {
    if (!isInitialized || m_StoreController == nullptr) return false;
    engine::services::Product* product = m_StoreController->WithID(productId);
    if (product == nullptr || !product->availableToPurchase) return false;
    m_StoreController->InitiatePurchase(*product);
    return true;
}

std::string InAppPurchasingManager::GetProductPrice(const std::string& productId) {
    if (!isInitialized || m_StoreController == nullptr) {
        engine::Debug::LogError("Cant get product if Purchases In App is not initialized");
        return "0";
    }
    engine::services::Product* product = m_StoreController->WithID(productId);
    if (product == nullptr) {
        engine::Debug::Log("Cant get product price, product with id: " + productId + " not found");
        return "0";
    }
    return product->metadata.localizedPriceString;
}

void InAppPurchasingManager::RestorePurchases() {
    if (!isInitialized || m_StoreExtensionProvider == nullptr) {
        engine::Debug::Log("Cant restore purchases if Purchases in App Manager is not initialzied");
        return;
    }
    const auto platform = engine::Application::platform();
    if (platform != engine::RuntimePlatform::IPhonePlayer && platform != engine::RuntimePlatform::OSXPlayer)
        return;
    engine::Debug::Log("Call restore transactions");
    m_StoreExtensionProvider->GetAppleExtensions().RestoreTransactions([](bool result) {
        engine::Debug::Log(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                           ". If no further messages, no purchases available to restore.");
    });
}

bool InAppPurchasingManager::IsCredited(const std::string& transactionId) {
    for (const auto& id : CreditedList())
        if (id == transactionId) return true;
    return false;
}

void InAppPurchasingManager::Credit(const StoreProductData& entry, const std::string& transactionId) {
    std::vector<std::string> ids = CreditedList();
    ids.push_back(transactionId);
    CurrencyManager::Instance()->UpdateGems(entry.amount);
    SaveManager::SetPersistentVariable(CreditedCollection, CreditedName, nlohmann::json(ids).dump());
    // Both reach the disk before the store is told the purchase is complete.
    SaveManager::Serialize();
    engine::PlayerPrefs::Save();
}

int32_t InAppPurchasingManager::ClaimFlight(const std::string& transactionId) {
    if (flight_.claimed || flight_.transactionId.empty() || flight_.transactionId != transactionId) return 0;
    flight_.claimed = true;
    return flight_.amount;
}

PurchaseProcessingResult InAppPurchasingManager::ProcessPurchase(const Product& purchased) {
    const std::string& id = purchased.definition.id;
    StoreProductData* entry = purchasingConfig ? purchasingConfig->StoreProductFromStringId(id) : nullptr;
    if (entry == nullptr) {
        if (!purchasingConfig) engine::Debug::LogError("Store product with id: " + id + " was not found");
        // Unpaid: the store keeps it and hands it back at the next start.
        if (OnProductPurchased.HasHandlers()) OnProductPurchased.Invoke(id, nullptr, purchased);
        return PurchaseProcessingResult::Pending;
    }
    if (purchased.transactionID.empty()) {
        engine::Debug::LogError("Purchase of " + id + " came without a transaction id; left unconfirmed");
        return PurchaseProcessingResult::Pending;
    }
    if (IsCredited(purchased.transactionID)) {
        // Paid before the store heard of it (the game stopped in between): confirm only.
        engine::Debug::Log("Purchase " + id + " was already credited; confirming it");
        return PurchaseProcessingResult::Complete;
    }
    Credit(*entry, purchased.transactionID);
    CurrencyManager* wallet = CurrencyManager::Instance();
    const int32_t amount = std::max(entry->amount, 0);
    wallet->HoldShownGems(amount);
    flight_ = {purchased.transactionID, amount, false};
    if (OnProductPurchased.HasHandlers()) OnProductPurchased.Invoke(id, entry, purchased);
    // No view flies it: the counter may count up at once.
    if (!flight_.claimed) wallet->ReleaseShownGems(amount);
    flight_ = {};
    return PurchaseProcessingResult::Complete;
}

void InAppPurchasingManager::OnPurchaseFailed(const Product& product,
                                              engine::services::PurchaseFailureReason reason) {
    engine::Debug::Log(engine::text::Format(
        "OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
        product.definition.storeSpecificId, std::string(engine::services::ToString(reason))));
    if (PurchaseFail.HasHandlers()) PurchaseFail.Invoke();
}

void ButtonBuyProduct::OnClickButton() {
    if (OnClickProductButton.HasHandlers()) OnClickProductButton.Invoke(product);
}

}  // namespace TesseraFramework
