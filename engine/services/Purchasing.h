#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The in-app purchasing service as its test mode behaves. The game registers its products and
// a listener; the store answers initialisation after `initSeconds` (or fails it), knows the
// registered products at the test prices, and answers each purchase after `purchaseSeconds`
// with the scripted outcome: success (with a transaction id and a receipt), failure,
// cancellation, or deferral (approved later by the test). A successful purchase stays pending
// in the player data folder until the game confirms it, and every pending one is handed to
// the listener again after the next initialisation, as the phone stores do. Main thread only.
namespace engine::services {

enum class ProductType { Consumable, NonConsumable, Subscription };
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
enum class PurchaseProcessingResult { Complete, Pending };

std::string_view ToString(InitializationFailureReason reason);
std::string_view ToString(PurchaseFailureReason reason);

struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    ProductMetadata metadata;
    // Set on a purchased product: the store's transaction and its receipt (JSON text).
    std::string transactionID;
    std::string receipt;
};

// Store identifiers of one product, by store name ("AppleAppStore", "GooglePlay").
using StoreIDs = std::map<std::string, std::string>;

class ConfigurationBuilder {
public:
    struct Entry {
        std::string id;
        ProductType type;
        StoreIDs storeIds;
    };
    ConfigurationBuilder& AddProduct(std::string id, ProductType type, StoreIDs storeIds = {});
    const std::vector<Entry>& products() const { return products_; }

private:
    std::vector<Entry> products_;
};

class StoreController;
class ExtensionProvider;

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& purchased) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(StoreController* controller, ExtensionProvider* extensions) = 0;
};

class StoreController {
public:
    // The product the store knows by that id; null when it does not.
    Product* WithID(std::string_view id);
    const std::vector<Product>& all() const { return products_; }
    // Starts a purchase; the answer comes through the listener.
    void InitiatePurchase(const Product& product);
    // Confirms a purchase the listener answered Pending.
    void ConfirmPendingPurchase(const Product& product);

private:
    friend class Purchasing;
    std::vector<Product> products_;
};

class AppleExtensions {
public:
    void RestoreTransactions(std::function<void(bool)> callback);
};

class ExtensionProvider {
public:
    AppleExtensions& GetAppleExtensions() { return apple_; }

private:
    AppleExtensions apple_;
};

class Purchasing {
public:
    static constexpr const char* PendingFileName = "purchases_pending.json";
    static constexpr const char* AppleAppStore = "AppleAppStore";
    static constexpr const char* GooglePlay = "GooglePlay";

    enum class Outcome { Success, Fail, Cancel, Defer };

    struct TestMode {
        float initSeconds = 0.0f;
        std::optional<InitializationFailureReason> failInitialization;
        float purchaseSeconds = 0.0f;
        // Price texts by product id; registered products without one cost `defaultPrice`.
        std::map<std::string, std::string> prices;
        std::string defaultPrice = "$0.99";
        std::set<std::string> unknownProducts;      // the store does not return them
        std::set<std::string> unavailableProducts;  // known, not offered
        Outcome nextOutcome = Outcome::Success;     // every purchase, until changed
        PurchaseFailureReason failureReason = PurchaseFailureReason::PaymentDeclined;
        // The process dies after handing a purchase to the listener: its answer is lost, so
        // the purchase stays pending on disk.
        bool dieBeforeConfirm = false;
        bool restoreResult = true;
    };
    static TestMode& testMode();

    // Registers the products and the listener; the answer comes later through the listener.
    static void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder);
    // The listener is going away: nothing more is delivered to it.
    static void RemoveListener(IStoreListener* listener);
    static bool initialized();
    static int initializeCalls();

    // Tests: purchases the store holds unconfirmed (on disk), oldest first.
    static std::vector<Product> pendingPurchases();
    // Tests: a deferred purchase is approved (or refused) by the parent, now.
    static void ResolveDeferred(bool approve);
    static int deferredCount();
    // Tests: the purchases started so far.
    static int purchasesStarted();
    static int restoreCalls();
    // Drops the purchase from the store's pending list (the controller's confirmation).
    static void Confirm(const std::string& transactionId);

    static void Reset();

private:
    friend class StoreController;
    friend class AppleExtensions;
    static void Start(const Product& product);
    static void Restore(std::function<void(bool)> callback);
};

}  // namespace engine::services
