/*
 * Simulates a store whose unconfirmed purchases live in a JSON file and whose other data sits in
 * one shared state. Initialize builds the product list and, after a delay, gives the listener the
 * controller and then the purchases left in the file. A successful purchase gets a transaction id
 * and receipt, is written to the file, and is then delivered. Confirm takes it out of the file,
 * either because the listener answered Complete or because the game confirmed it later. Delayed
 * steps look at the listener again when they run, since it may have been replaced or removed
 * meanwhile.
 */
#include "engine/services/Purchasing.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/base/Guid.h"
#include "engine/base/ResetRegistry.h"
#include "engine/services/ServiceQueue.h"
#include "engine/storage/Files.h"

namespace engine::services {

namespace {

struct State {
    Purchasing::TestMode testMode;
    // Not owned: the listener must call RemoveListener before it is destroyed.
    IStoreListener* listener = nullptr;
    StoreController controller;
    ExtensionProvider extensions;
    bool initialized = false;
    int initializeCalls = 0;
    int purchasesStarted = 0;
    int restoreCalls = 0;
    std::vector<Product> deferred;
};

State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::Purchasing>(),
                               [] { Purchasing::Reset(); }};

std::filesystem::path PendingPath() {
    return std::filesystem::path(Files::PersistentDataPath()) / Purchasing::PendingFileName;
}

// A missing file simply means no purchases, while an unreadable one is logged and also gives an
// empty list. Entries without a product id or transaction id are skipped.
std::vector<Product> ReadPending() {
    std::vector<Product> out;
    std::optional<std::string> text;
    try {
        text = Files::ReadAllText(PendingPath());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Pending purchases unreadable: ") + e.what());
        return out;
    }
    if (!text) return out;
    // With exceptions switched off, malformed text gives a discarded value, which the array check
    // below rejects.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_array()) {
        Debug::LogError("Pending purchases unreadable: not a list");
        return out;
    }
    for (const auto& item : doc) {
        if (!item.is_object()) continue;
        Product p;
        p.definition.id = item.value("productId", "");
        p.transactionID = item.value("transactionId", "");
        p.receipt = item.value("receipt", "");
        if (!p.definition.id.empty() && !p.transactionID.empty()) out.push_back(std::move(p));
    }
    return out;
}

// Replaces the whole file, so callers pass the full list. Type, price and availability are not
// stored; Deliver takes them from the controller.
void WritePending(const std::vector<Product>& pending) {
    nlohmann::json doc = nlohmann::json::array();
    for (const auto& p : pending)
        doc.push_back(
            {{"productId", p.definition.id}, {"transactionId", p.transactionID}, {"receipt", p.receipt}});
    Files::WriteAllTextAtomic(PendingPath(), doc.dump());
}

// The payload is JSON text inside a JSON string, so a reader has to parse twice: first the
// receipt, then its Payload.
std::string Receipt(const Product& product, const std::string& transactionId) {
    return nlohmann::json{{"Store", "TestStore"},
                          {"TransactionID", transactionId},
                          {"Payload", nlohmann::json{{"productId", product.definition.id}}.dump()}}
        .dump();
}

// Hands a pending purchase to the listener; Complete confirms it at once.
void Deliver(Product purchased) {
    IStoreListener* listener = S().listener;
    // Without a listener the purchase stays in the file and comes back after a later
    // initialisation.
    if (listener == nullptr) return;
    // A purchase read from the file has just its id, transaction and receipt. The controller's
    // record supplies the rest, so those two strings are saved before the assignment overwrites
    // them. An unknown product is delivered as it was read.
    if (Product* known = S().controller.WithID(purchased.definition.id)) {
        const std::string transaction = purchased.transactionID;
        const std::string receipt = purchased.receipt;
        purchased = *known;
        purchased.transactionID = transaction;
        purchased.receipt = receipt;
    }
    // The listener may confirm the purchase itself during this call; the Confirm below then finds
    // nothing to remove.
    const PurchaseProcessingResult result = listener->ProcessPurchase(purchased);
    if (S().testMode.dieBeforeConfirm) return;
    if (result == PurchaseProcessingResult::Complete) Purchasing::Confirm(purchased.transactionID);
}

void Fail(const Product& product, PurchaseFailureReason reason) {
    if (S().listener != nullptr) S().listener->OnPurchaseFailed(product, reason);
}

}  // namespace

// The return after the switch covers a value outside the enumeration.
std::string_view ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

std::string_view ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type, StoreIDs storeIds) {
    products_.push_back({std::move(id), type, std::move(storeIds)});
    return *this;
}

// Finds the first match if an id was registered twice. The pointer aims into the product list, so
// it must not be kept past another initialisation, which replaces that list.
Product* StoreController::WithID(std::string_view id) {
    for (auto& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

void StoreController::InitiatePurchase(const Product& product) { Purchasing::Start(product); }

void StoreController::ConfirmPendingPurchase(const Product& product) {
    Purchasing::Confirm(product.transactionID);
}

void AppleExtensions::RestoreTransactions(std::function<void(bool)> callback) {
    Purchasing::Restore(std::move(callback));
}

Purchasing::TestMode& Purchasing::testMode() { return S().testMode; }

// Product data and prices are taken from the test mode at the call, but failInitialization is read
// when the answer is due.
void Purchasing::Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) {
    S().listener = listener;
    ++S().initializeCalls;
    std::vector<Product> products;
    for (const auto& entry : builder.products()) {
        if (S().testMode.unknownProducts.count(entry.id) != 0) continue;
        Product p;
        p.definition.id = entry.id;
        p.definition.type = entry.type;
        const auto google = entry.storeIds.find(GooglePlay);
        // With id "gems" and a GooglePlay entry "gems_gp" this gives "gems_gp"; with a missing or
        // empty entry it gives "gems". Other stores' entries are not consulted.
        p.definition.storeSpecificId =
            google != entry.storeIds.end() && !google->second.empty() ? google->second : entry.id;
        p.availableToPurchase = S().testMode.unavailableProducts.count(entry.id) == 0;
        const auto price = S().testMode.prices.find(entry.id);
        p.metadata.localizedPriceString =
            price != S().testMode.prices.end() ? price->second : S().testMode.defaultPrice;
        products.push_back(std::move(p));
    }
    ServiceQueue::After(S().testMode.initSeconds, [listener, products = std::move(products)]() mutable {
        // If another listener was registered or this one removed during the delay, the answer is
        // dropped and the product list stays untouched.
        if (S().listener != listener || listener == nullptr) return;
        if (S().testMode.failInitialization) {
            listener->OnInitializeFailed(*S().testMode.failInitialization);
            return;
        }
        // Filled before the callback because the listener receives this controller, and Deliver
        // below looks products up in it.
        S().controller.products_ = std::move(products);
        S().initialized = true;
        listener->OnInitialized(&S().controller, &S().extensions);
        // What was bought and never confirmed comes back now.
        for (auto& p : ReadPending()) {
            // Checked on each pass, as the listener may remove itself while handling a purchase.
            // The loop runs over a list already read, so confirmations rewriting the file do not
            // disturb it.
            if (S().listener != listener) return;
            Deliver(std::move(p));
        }
    });
}

void Purchasing::RemoveListener(IStoreListener* listener) {
    // The comparison lets an old listener leave after a new one has registered without cutting the
    // new one off.
    if (S().listener == listener) S().listener = nullptr;
}

bool Purchasing::initialized() { return S().initialized; }
int Purchasing::initializeCalls() { return S().initializeCalls; }

// These come straight from the file, so type, price and availability hold their defaults.
std::vector<Product> Purchasing::pendingPurchases() { return ReadPending(); }

void Purchasing::Start(const Product& product) {
    ++S().purchasesStarted;
    // The delayed step needs its own copy, since the caller's product may be gone by then. The
    // outcome is read when the delay ends, not here.
    Product copy = product;
    ServiceQueue::After(S().testMode.purchaseSeconds, [copy]() mutable {
        switch (S().testMode.nextOutcome) {
            case Outcome::Fail:
                Fail(copy, S().testMode.failureReason);
                return;
            case Outcome::Cancel:
                Fail(copy, PurchaseFailureReason::UserCancelled);
                return;
            case Outcome::Defer:
                S().deferred.push_back(copy);
                return;
            case Outcome::Success:
                break;
        }
        copy.transactionID = "TX-" + Guid::NewGuid().ToString();
        copy.receipt = Receipt(copy, copy.transactionID);
        // Kept by the store until the game confirms it.
        auto pending = ReadPending();
        // Saved before delivery: Confirm can then find the entry when the listener answers
        // Complete, and a purchase whose answer is lost is still on disk.
        pending.push_back(copy);
        WritePending(pending);
        Deliver(copy);
    });
}

void Purchasing::ResolveDeferred(bool approve) {
    // The list is moved out first, so a callback sees a count of zero and anything deferred
    // meanwhile joins a new list instead of changing the one being walked.
    auto deferred = std::move(S().deferred);
    S().deferred.clear();
    for (auto& p : deferred) {
        if (!approve) {
            Fail(p, PurchaseFailureReason::PaymentDeclined);
            continue;
        }
        p.transactionID = "TX-" + Guid::NewGuid().ToString();
        p.receipt = Receipt(p, p.transactionID);
        // Read again for each purchase, because delivering the previous one may have removed it
        // from the file; a list kept from before the loop would write it back.
        auto pending = ReadPending();
        pending.push_back(p);
        WritePending(pending);
        Deliver(p);
    }
}

int Purchasing::deferredCount() { return static_cast<int>(S().deferred.size()); }
int Purchasing::purchasesStarted() { return S().purchasesStarted; }
int Purchasing::restoreCalls() { return S().restoreCalls; }

void Purchasing::Confirm(const std::string& transactionId) {
    auto pending = ReadPending();
    const auto before = pending.size();
    std::erase_if(pending, [&](const Product& p) { return p.transactionID == transactionId; });
    // An unknown or already confirmed id leaves the file unwritten.
    if (pending.size() != before) WritePending(pending);
}

// Reports the scripted result as it stands when the answer runs, and delivers no purchases itself.
void Purchasing::Restore(std::function<void(bool)> callback) {
    ++S().restoreCalls;
    ServiceQueue::After(0.0f, [callback = std::move(callback)] {
        if (callback) callback(S().testMode.restoreResult);
    });
}

void Purchasing::Reset() {
    // The pending file belongs to the player data folder and outlives the run.
    S() = State{};
}

}  // namespace engine::services
