#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/framework/InventoryItemBase.h"
#include "economy/framework/NEconomyModifier.h"
#include "engine/base/DateTime.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/ScriptableObject.h"

class VariableBase;

// What a store of the framework can sell: products (items of the records) and services (named
// purchases without an item), each with its base cost, its currency and its price modifiers.
class GenericObject {
public:
    virtual ~GenericObject() = default;

    bool available = true;
    int32_t costAmmount = 0;
    bool defaultCurrency = true;
    std::string currency;
    // In priority order: availability follows the first that applies, the price the last.
    std::vector<NEconomyModifier> modifiers;
    std::string nameKey;
    std::string descriptionKey;

    // The GUID of the currency variable: the catalogue's default unless this object names a
    // parsable one of its own.
    engine::Guid CurrencyGuid() const;
    // Whether the save store defines the currency variable.
    bool HasCurrency() const;
    // The balance; 0 when the variable is not defined.
    int32_t CurrencyValue() const;
    // Dropped when the variable is not defined.
    void CurrencyValue(int32_t value);

    // The product's item name (or its override), the service's name.
    virtual const std::string& GetName() const = 0;
    bool isAvailable(const engine::DateTime& date);
    int32_t EvaluateModifiers(const engine::DateTime& date);
    NEconomyModifier* GetModifier(const engine::DateTime& date);
    int32_t GetPurchasePrice(const engine::DateTime& date);

protected:
    VariableBase* currencyVariable = nullptr;
};

class ProductObject : public GenericObject {
public:
    Corvane::Inventory::eInventoryType inventory = Corvane::Inventory::eInventoryType::System;
    int32_t inventoryId = 0;
    int32_t sellAmmount = 0;
    bool isRenewable = false;
    std::string currname;

    ProductObject() = default;
    ProductObject(Corvane::Inventory::eInventoryType inventory, int32_t inventoryId)
        : inventory(inventory), inventoryId(inventoryId) {}

    const std::string& GetName() const override;
    const std::string& name() const { return GetName(); }
    Corvane::Inventory::InventoryItemBase* GetInventoryItem() const;
    int32_t GetSalePrice(const engine::DateTime& /*date*/) const { return sellAmmount; }
    // Sells units back: false, with nothing changed, for a negative amount, more units than
    // owned, a missing item or a currency the save store does not define.
    bool SellItem(int32_t amount);
};

class ServiceObject : public GenericObject {
public:
    std::string name;

    const std::string& GetName() const override { return name; }
};

// The catalogue: "$type": "TradingObject", at "Stores/Trading".
class TradingObject : public engine::ScriptableObject {
public:
    std::vector<ProductObject> Products;
    std::vector<int32_t> indexProducts;
    std::vector<ServiceObject> Services;
    std::vector<int32_t> indexServices;
    std::string defualtCurrency;

    ProductObject* GetProduct(int32_t index);
    ServiceObject* GetService(int32_t index);
    int32_t GetProductIndex(const ProductObject* product) const;
    int32_t GetServiceIndex(const ServiceObject* service) const;
    ProductObject* GetProductByInventoryID(Corvane::Inventory::eInventoryType type, int32_t id,
                                           int32_t& index);
    ProductObject* GetProductByName(const std::string& name, int32_t& index);
    ProductObject* GetProductByGUID(const engine::Guid& ItemId, int32_t& index);
    int32_t GetProductPrice(int32_t index, const engine::DateTime& Date);
    int32_t GetServicePrice(int32_t index, const engine::DateTime& Date);
    engine::Guid GetCurrency(int32_t index, bool isProduct);
    std::vector<ProductObject*> GetAvailableProducts(const engine::DateTime& Date);
    std::vector<ServiceObject*> GetAvailableServices(const engine::DateTime& Date);
};

// An editing summary of several products: a field the products disagree on reads 0, false or
// empty and is flagged until a change is applied to all of them.
class MultipleProductObjects {
public:
    std::vector<ProductObject*> products;
    int32_t sellAmmount = 0;
    bool isRenewable = false;
    bool available = false;
    int32_t costAmmount = 0;
    bool defaultCurrency = false;
    std::string currency;
    std::string nameKey;
    std::string descriptionKey;
    int32_t inventory = 0;
    bool multiple_inventory = false;
    bool multiple_sellAmmount = false;
    bool multiple_isRenewable = false;
    bool multiple_available = false;
    bool multiple_costAmmount = false;
    bool multiple_defaultCurrency = false;
    bool multiple_currency = false;
    bool multiple_nameKey = false;
    bool multiple_descriptionKey = false;
    std::vector<int32_t> stores;

    MultipleProductObjects() = default;
    explicit MultipleProductObjects(std::vector<ProductObject*> products) { Init(std::move(products)); }
    // At least one product; an empty list is an ArgumentException.
    void Init(std::vector<ProductObject*> products);

    void ApplySellAmmountChanges(int32_t value);
    void ApplyIsRenewableChanges(bool value);
    void ApplyAvailableChanges(bool value);
    void ApplyCostAmmountChanges(int32_t value);
    void ApplyDefaultCurrencyChanges(bool value);
    void ApplyCurrencyChanges(const std::string& value);
    void ApplyNameKeyChanges(const std::string& value);
    void ApplyDescriptionKeyChanges(const std::string& value);
    void ApplyInventoryChanges(int32_t value);
};

// The editing summary as an asset; the newest one created is the one the editor shows.
class MultipleProductObjectsBase : public engine::ScriptableObject {
public:
    MultipleProductObjects data;
    static MultipleProductObjectsBase* instance;

    MultipleProductObjectsBase() { instance = this; }
    ~MultipleProductObjectsBase() override {
        if (instance == this) instance = nullptr;
    }
    MultipleProductObjectsBase(const MultipleProductObjectsBase&) = delete;
    MultipleProductObjectsBase& operator=(const MultipleProductObjectsBase&) = delete;
};

ENGINE_RECORD(ProductObject, available, costAmmount, defaultCurrency, currency, modifiers, nameKey,
              descriptionKey, inventory, inventoryId, sellAmmount, isRenewable)
ENGINE_RECORD(ServiceObject, available, costAmmount, defaultCurrency, currency, modifiers, nameKey,
              descriptionKey, name)
ENGINE_RECORD(TradingObject, Products, indexProducts, Services, indexServices, defualtCurrency)
