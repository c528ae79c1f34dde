#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/framework/InventoryItemBase.h"
#include "economy/framework/NEconomyModifier.h"
#include "economy/framework/TradingObject.h"
#include "engine/base/DateTime.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/ScriptableObject.h"

// One store of the framework ("$type": "NStoreObject", under "Stores/"): which catalogue
// products and services it offers, in which order, with which extra modifiers. A product id is
// the catalogue's number for a product; a store position is a place in `itemIds`.
class NStoreObject : public engine::ScriptableObject {
public:
    struct ListContainer {
        std::vector<NEconomyModifier> modifiers;
        ListContainer() = default;
        explicit ListContainer(std::vector<NEconomyModifier> list) : modifiers(std::move(list)) {}
    };
    struct MasterList {
        std::vector<ListContainer> arrayModifiers;
    };

    int32_t idStore = 0;
    std::string storeName = "NewStore";
    std::vector<NEconomyModifier> storeModifier;
    int32_t minNumberOfCheapItems = 1;
    int32_t numberOfShowedItems = 3;
    int32_t restockTimeInSeconds = 5;
    std::vector<int32_t> itemIds;
    std::vector<int32_t> servicesIds;
    MasterList modifiers;
    MasterList servicesModifiers;
    int32_t lastProductIndex = 0;
    int32_t lastServiceIndex = 0;

    NStoreObject() = default;
    explicit NStoreObject(int32_t index) : idStore(index) {}

    std::string StorePref() const { return "StoreReload_" + std::to_string(idStore); }
    int32_t RestockTimeInSeconds() const { return restockTimeInSeconds; }
    int32_t GetPrefsKey() const { return idStore; }

    // ---- look-ups ----
    ProductObject* GetProduct(int32_t index);
    Corvane::Inventory::eInventoryType GetInventoryType(int32_t index);
    Corvane::Inventory::InventoryItemBase* GetInventoryItem(int32_t index);
    ServiceObject* GetService(int32_t index);
    int32_t GetIndexOfProduct(const ProductObject* product);
    // The position in this store (-1 when it does not list the product).
    ProductObject* GetProductByInventoryID(Corvane::Inventory::eInventoryType type, int32_t id,
                                           int32_t& index);
    ProductObject* GetProductByGUID(const engine::Guid& ItemId, int32_t& index);
    ProductObject* GetProductByName(const std::string& name);
    int32_t PositionOf(int32_t productId) const;
    const std::vector<ProductObject*>& GetAllProducts();
    std::vector<ServiceObject*> GetAllServices();
    std::vector<Corvane::Inventory::InventoryItemBase*> GetAllInventoryItems();
    std::vector<ProductObject*> GetUnlockedProducts();

    // ---- modifiers, availability and price at a position ----
    int32_t Evaluate(int32_t index, const engine::DateTime& date, bool isItem);
    int32_t EvaluateStoreModifier(const engine::DateTime& date);
    NEconomyModifier* GetModifier(int32_t index, const engine::DateTime& date, bool isItem);
    bool IsAvailable(int32_t index, const engine::DateTime& date, bool isItem);
    int32_t getPrice(int32_t index, const engine::DateTime& date, bool isItem);
    // getPrice as a purchase charges it; none (a purchase is refused) when a modifier makes it
    // negative or not a number.
    std::optional<int32_t> ChargedPrice(int32_t index, const engine::DateTime& date, bool isItem);
    std::vector<ProductObject*> GetAvailableProducts(const engine::DateTime& date);
    std::vector<ServiceObject*> GetAvailableServices(const engine::DateTime& date);

    // ---- purchases, at the game's current time ----
    // Refused, with nothing sent or changed: a product the store does not list or does not offer
    // now, a negative quantity, a balance below the price, and units beyond the item's limit.
    bool buyProduct(int32_t index, int32_t quantity);
    bool buyProduct(const ProductObject* product, int32_t quantity);
    // The same priced at a given moment, so a caller that showed that price charges it.
    bool buyProduct(int32_t index, int32_t quantity, const engine::DateTime& now);
    bool buyService(int32_t index, int32_t quantity);

private:
    GenericObject* ObjectAt(int32_t index, bool isItem);
    // The modifier whose price rule sets the price at a position; none for the plain cost.
    NEconomyModifier* PricingModifier(int32_t index, const engine::DateTime& date, bool isItem);
    std::vector<NEconomyModifier>* OwnModifiers(int32_t index, bool isItem);
    static int32_t LastThatHolds(std::vector<NEconomyModifier>& list, const engine::DateTime& date);

    std::vector<ProductObject*> items;
    bool itemsBuilt_ = false;
};

ENGINE_RECORD(NStoreObject::ListContainer, modifiers)
ENGINE_RECORD(NStoreObject::MasterList, arrayModifiers)
ENGINE_RECORD(NStoreObject, idStore, storeName, storeModifier, minNumberOfCheapItems, numberOfShowedItems,
              restockTimeInSeconds, itemIds, servicesIds, modifiers, servicesModifiers, lastProductIndex,
              lastServiceIndex)
