/*
 * Runs gem purchases from the product catalogue to the credited balance. The shared manager
 * registers the catalogue with the store, takes the controller in OnInitialized and can then start
 * purchases; the store reports results to ProcessPurchase or OnPurchaseFailed. ProcessPurchase
 * pays a pack once per transaction id, checked against a JSON list kept through SaveManager, and
 * saves balance and list before it answers Complete. Pending leaves the purchase open with the
 * store. During the purchase event, flight_ offers the pack's held gems to the first view that
 * claims them.
 */
#include "services/purchases/InAppPurchasingManager.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/save/SaveManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/DateTime.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"

namespace TesseraFramework {

using DuvorOvudoreva::SaveManager;
using engine::services::PurchaseProcessingResult;

// Static, so they are not tied to one manager object; the shared manager's OnDestroy and kReset
// set them back to null.
engine::services::StoreController* InAppPurchasingManager::m_StoreController = nullptr;
engine::services::ExtensionProvider* InAppPurchasingManager::m_StoreExtensionProvider = nullptr;

namespace {

engine::Ref<InAppPurchasingManager>& Shared() {
    static engine::Ref<InAppPurchasingManager> instance;
    return instance;
}

// Clears the static state in one place, so no store pointer or click handler from before a reset
// lives on after it.
const engine::AutoReset kReset{engine::QualifiedTypeName<TesseraFramework::InAppPurchasingManager>(), [] {
                                   Shared().reset();
                                   InAppPurchasingManager::m_StoreController = nullptr;
                                   InAppPurchasingManager::m_StoreExtensionProvider = nullptr;
                                   ButtonBuyProduct::OnClickProductButton.Clear();
                               }};

// Transaction ids are the store's plain texts: every quoted text of a damaged list is taken as
// one, so a pack credited before the damage is still never credited again.
std::vector<std::string> RecoverIds(std::string_view text) {
    std::vector<std::string> ids;
    // For the cut-off text ["a1","b2 the result is a1 and b2: the second text has no closing
    // quote, so it runs to the end and the search stops.
    for (size_t open = text.find('"'); open != std::string_view::npos;) {
        std::string id;
        size_t i = open + 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            // An escaped quote belongs to the id and does not end it.
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            id += text[i];
        }
        if (!id.empty()) ids.push_back(std::move(id));
        open = i < text.size() ? text.find('"', i + 1) : std::string_view::npos;
    }
    return ids;
}

// Beside the preferences file, never over an earlier copy. False (logged) when it cannot be written.
bool KeepDamaged(std::string_view text) {
    const std::string prefs = engine::PlayerPrefs::FilePath();
    const std::filesystem::path folder = prefs.empty()
                                             ? std::filesystem::path(engine::Files::PersistentDataPath())
                                             : std::filesystem::path(prefs).parent_path();
    const std::string stem = std::string(InAppPurchasingManager::CreditedName) + ".damaged-" +
                             engine::DateTime::UtcNow().ToString("yyyyMMdd-HHmmss");
    std::filesystem::path path = folder / stem;
    // When the name is taken, the endings -2, -3 and so on are tried until one is free.
    for (int n = 2; engine::Files::Exists(path); ++n) path = folder / (stem + "-" + std::to_string(n));
    try {
        engine::Files::WriteAllTextAtomic(path, text);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("The unreadable list of credited gem packs could not be kept: ") +
                                e.what());
        return false;
    }
    engine::Debug::LogError("The list of credited gem packs was unreadable; it is kept as " +
                            path.filename().string());
    return true;
}

struct CreditedList {
    std::vector<std::string> ids;
    bool writable = true;  // false: a damaged list that could not be kept must not be written over
};

CreditedList ReadCredited() {
    const std::string text = SaveManager::GetPersistentVariable<std::string>(
        InAppPurchasingManager::CreditedCollection, InAppPurchasingManager::CreditedName, std::string());
    CreditedList list;
    // No list yet, as before the first purchase: empty and writable.
    if (text.empty()) return list;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    // A parse failure gives a discarded value, which is no array. An array with a non-string in
    // it, such as ["a1",5], also counts as damaged, and a1 is then recovered from it.
    if (doc.is_array() &&
        std::all_of(doc.begin(), doc.end(), [](const auto& id) { return id.is_string(); })) {
        for (const auto& id : doc) list.ids.push_back(id.get<std::string>());
        return list;
    }
    list.ids = RecoverIds(text);
    // The copy is made before the list is written over; if that fails, the stored text stays as it
    // is and Credit refuses new packs.
    list.writable = KeepDamaged(text);
    // Kept: the ids read from it become the list, so the next purchase adds to them.
    if (list.writable)
        SaveManager::SetPersistentVariable(InAppPurchasingManager::CreditedCollection,
                                           InAppPurchasingManager::CreditedName,
                                           nlohmann::json(list.ids).dump());
    return list;
}

}  // namespace

StoreProductData* InAppPurchasingConfig::StoreProductFromStringId(const std::string& id) {
    // The returned pointer refers into myProducts and holds until that vector changes.
    for (auto& product : myProducts)
        if (product.Id == id) return &product;
    engine::Debug::LogError("Store product with id: " + id + " was not found");
    return nullptr;
}

InAppPurchasingManager* InAppPurchasingManager::Instance() {
    if (!Shared()) {
        engine::GameObject* go = engine::GameObject::Create(ObjectName);
        // Inactive while it is set up, because adding the component to an active object would run
        // Awake before the catalogue is loaded.
        go->SetActive(false);
        auto* manager = go->AddComponent<InAppPurchasingManager>();
        // Shared before the catalogue is registered, so a call to Instance() made from there finds
        // this manager and creates no second one.
        Shared() = manager;
        manager->purchasingConfig =
            engine::Resources::Load<InAppPurchasingConfig>(InAppPurchasingConfig::AssetName);
        manager->RegisterCatalogue();
        // Tells Awake, which runs once the object is active, that the setup is done; otherwise the
        // catalogue would be registered twice.
        manager->isInstantiated = true;
        go->SetActive(true);
        engine::Object::DontDestroyOnLoad(go);
    }
    return Shared().get();
}

// Replaces the shared reference and nothing else; the former manager is neither destroyed nor
// removed as a listener.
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
    // The store must not call into a destroyed manager, whether it was the shared one or not.
    engine::services::Purchasing::RemoveListener(this);
    // Another manager going away leaves the controller alone, since the shared one may still be
    // using it.
    if (Shared().get() == this) {
        Shared().reset();
        m_StoreController = nullptr;
        m_StoreExtensionProvider = nullptr;
    }
}

void InAppPurchasingManager::RegisterCatalogue() {
    // With no catalogue the store is not asked to initialize at all.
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
        // An entry the store does not know keeps the price text it had.
        for (auto& entry : purchasingConfig->myProducts)
            if (auto* product = controller->WithID(entry.Id))
                entry.localizedPriceString = product->metadata.localizedPriceString;
    }
    // Set before the event, because IAPButton answers it with GetProductPrice, which gives "0"
    // while this is false.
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
    // The true returned after this means just that the request was handed over; the result comes
    // separately, through ProcessPurchase or OnPurchaseFailed.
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
    // Restoring is asked for on iOS and macOS alone; on other platforms the call ends without a
    // message.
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
    const std::vector<std::string> ids = ReadCredited().ids;
    return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

bool InAppPurchasingManager::Credit(const StoreProductData& entry, const std::string& transactionId) {
    CreditedList list = ReadCredited();
    // False can mean already credited or list not writable; ProcessPurchase rules out the first by
    // asking IsCredited before it calls here.
    if (std::find(list.ids.begin(), list.ids.end(), transactionId) != list.ids.end()) return false;
    if (!list.writable) {
        engine::Debug::LogError("Purchase of " + entry.Id +
                                " is left unconfirmed: the list of credited gem packs cannot be written");
        return false;
    }
    // The id and the gems must be saved together: gems without the id could be paid again, and the
    // id without the gems would lose the pack.
    list.ids.push_back(transactionId);
    CurrencyManager::Instance()->UpdateGems(entry.amount);
    SaveManager::SetPersistentVariable(CreditedCollection, CreditedName, nlohmann::json(list.ids).dump());
    // Both reach the disk before the store is told the purchase is complete.
    SaveManager::Serialize();
    engine::PlayerPrefs::Save();
    return true;
}

int32_t InAppPurchasingManager::ClaimFlight(const std::string& transactionId) {
    // The empty check keeps a cleared flight_ from matching an empty id. The first caller with the
    // right id gets the amount and later ones get 0, so two views cannot release the same gems.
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
    if (entry->amount < 0) {
        // A catalogue fault: a pack never takes gems. Unconfirmed, the store can hand it back
        // to a build whose catalogue is right (or refund it).
        engine::Debug::LogError("Gem pack " + id + " has a negative amount (" +
                                std::to_string(entry->amount) + "); its purchase is left unconfirmed");
        if (OnProductPurchased.HasHandlers()) OnProductPurchased.Invoke(id, nullptr, purchased);
        return PurchaseProcessingResult::Pending;
    }
    if (IsCredited(purchased.transactionID)) {
        // Paid before the store heard of it (the game stopped in between): confirm only.
        engine::Debug::Log("Purchase " + id + " was already credited; confirming it");
        return PurchaseProcessingResult::Complete;
    }
    if (!Credit(*entry, purchased.transactionID)) {
        // The null entry tells the views that nothing was credited: OnPurchased then hides the
        // loading screen and starts no flight.
        if (OnProductPurchased.HasHandlers()) OnProductPurchased.Invoke(id, nullptr, purchased);
        return PurchaseProcessingResult::Pending;
    }
    CurrencyManager* wallet = CurrencyManager::Instance();
    const int32_t amount = entry->amount;
    // The gems are in the balance already, and the counter holds them back for the flight. For a
    // pack of 20, a claiming view releases 3, 3, 3, 3, 3 and 5 as its particles land; without a
    // claim the release below lets all 20 through.
    wallet->HoldShownGems(amount);
    // Must be set before the event, since views call ClaimFlight from their handlers.
    flight_ = {purchased.transactionID, amount, false};
    if (OnProductPurchased.HasHandlers()) OnProductPurchased.Invoke(id, entry, purchased);
    // No view flies it: the counter may count up at once.
    if (!flight_.claimed) wallet->ReleaseShownGems(amount);
    // Ends the offer: a claim made after this gets 0.
    flight_ = {};
    return PurchaseProcessingResult::Complete;
}

void InAppPurchasingManager::OnPurchaseFailed(const Product& product,
                                              engine::services::PurchaseFailureReason reason) {
    engine::Debug::Log(engine::text::Format(
        "OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
        product.definition.storeSpecificId, std::string(engine::services::ToString(reason))));
    // The event names no product, so the gem views hide their loading screens whichever pack
    // failed.
    if (PurchaseFail.HasHandlers()) PurchaseFail.Invoke();
}

void ButtonBuyProduct::OnClickButton() {
    // The event is static, so its handlers hear from all buttons and tell them apart by the
    // product.
    if (OnClickProductButton.HasHandlers()) OnClickProductButton.Invoke(product);
}

}  // namespace TesseraFramework
