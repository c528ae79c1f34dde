/*
 * Works out currency, price and availability for things on sale, finds them in the catalogue,
 * sells items back and edits several products at once. An object's currency comes from
 * CurrencyGuid, which falls back on the catalogue held by TradingManager, while the balance itself
 * lives in the save store. Products and services are paired with their index numbers by position
 * in parallel lists, so the index lookups cover just the positions both lists have. Pointers they
 * return lead into the catalogue's vectors and are invalid once those reallocate.
 */
#include "economy/framework/TradingObject.h"

#include <algorithm>
#include <limits>

#include "core/save/SaveManager.h"
#include "economy/framework/InventoryRecordBase.h"
#include "economy/framework/TradingManager.h"
#include "engine/base/Exceptions.h"

using Corvane::Inventory::eInventoryType;
using Corvane::Inventory::InventoriesRecord;
using Corvane::Inventory::InventoryItemBase;

// The destructor clears this only if it still points to the dying object, so destroying an older
// summary leaves the newest one in place.
MultipleProductObjectsBase* MultipleProductObjectsBase::instance = nullptr;

namespace {

engine::Guid ParseOr(const std::string& text, const engine::Guid& fallback) {
    engine::Guid parsed;
    return engine::Guid::TryParse(text, parsed) ? parsed : fallback;
}

// May load the catalogue as a side effect. A missing catalogue or an unparsable default gives the
// empty GUID.
engine::Guid DefaultCurrency() {
    TradingObject* catalogue = Corvane::DuvorOvudoreva::TradingManager::tradingObject();
    return catalogue == nullptr ? engine::Guid::Empty
                                : ParseOr(catalogue->defualtCurrency, engine::Guid::Empty);
}
}  // namespace

engine::Guid GenericObject::CurrencyGuid() const {
    engine::Guid own;
    if (defaultCurrency || !engine::Guid::TryParse(currency, own)) return DefaultCurrency();
    return own;
}

bool GenericObject::HasCurrency() const {
    return ::DuvorOvudoreva::SaveManager::ExistPersistentVariable(CurrencyGuid());
}

int32_t GenericObject::CurrencyValue() const {
    return ::DuvorOvudoreva::SaveManager::GetPersistentVariable<int32_t>(CurrencyGuid(), 0);
}

void GenericObject::CurrencyValue(int32_t value) {
    // Looked up anew on each write, since the GUID follows the current flag, currency text and
    // catalogue default.
    currencyVariable = ::DuvorOvudoreva::SaveManager::GetPersistentVariableBase(CurrencyGuid());
    if (currencyVariable == nullptr) return;
    ::DuvorOvudoreva::SaveManager::SetPersistentVariable(CurrencyGuid(), value);
}

// Runs through the whole list without stopping, so the last modifier that applies wins: with 0 and
// 2 active out of three, the result is 2. -1 means none applies.
int32_t GenericObject::EvaluateModifiers(const engine::DateTime& date) {
    int32_t winner = -1;
    for (size_t i = 0; i < modifiers.size(); ++i)
        if (modifiers[i].Evaluate(date)) winner = static_cast<int32_t>(i);
    return winner;
}

// The pointer leads into the modifiers vector and is valid only until that vector changes.
NEconomyModifier* GenericObject::GetModifier(const engine::DateTime& date) {
    const int32_t winner = EvaluateModifiers(date);
    return winner < 0 ? nullptr : &modifiers[static_cast<size_t>(winner)];
}

int32_t GenericObject::GetPurchasePrice(const engine::DateTime& date) {
    NEconomyModifier* modifier = GetModifier(date);
    return modifier == nullptr ? costAmmount : modifier->GetPrice(costAmmount);
}

// The object's own flag is a veto that no modifier can lift. After that the first applying
// modifier decides, unlike for the price: with modifiers 0 and 2 active, 0 sets the availability
// and 2 the price.
bool GenericObject::isAvailable(const engine::DateTime& date) {
    if (!available) return false;
    for (auto& modifier : modifiers)
        if (modifier.Evaluate(date)) return modifier.available;
    return true;
}

const std::string& ProductObject::GetName() const {
    if (!currname.empty()) return currname;
    // A reference is returned, so the empty name for a missing item must outlive the call.
    static const std::string kNone;
    const InventoryItemBase* item = GetInventoryItem();
    return item == nullptr ? kNone : item->objectName;
}

InventoryItemBase* ProductObject::GetInventoryItem() const {
    return InventoriesRecord::GetItemFromInventoryTypeAndId(inventory, inventoryId);
}

bool ProductObject::SellItem(int32_t amount) {
    InventoryItemBase* item = GetInventoryItem();
    // The currency is checked before any unit is taken, because the CurrencyValue setter silently
    // drops a value for an undefined variable and the units would be gone without pay.
    if (amount < 0 || item == nullptr || !HasCurrency()) return false;
    if (item->GetUnitsFromSaveManager() < amount) return false;
    item->AddPersistent(-amount);
    // Computed in 64 bits and then clamped: 3 units at 50 on a balance of 100 give 250, while a
    // sum above the int32_t maximum is held at that maximum instead of overflowing.
    const int64_t balance =
        static_cast<int64_t>(CurrencyValue()) + static_cast<int64_t>(amount) * sellAmmount;
    CurrencyValue(static_cast<int32_t>(std::clamp<int64_t>(balance, 0, std::numeric_limits<int32_t>::max())));
    return true;
}

// The index is the number stored in indexProducts, not a position: with indexProducts {10, 20},
// asking for 20 returns Products[1]. The first match wins if a number is repeated.
ProductObject* TradingObject::GetProduct(int32_t index) {
    for (size_t i = 0; i < indexProducts.size() && i < Products.size(); ++i)
        if (indexProducts[i] == index) return &Products[i];
    return nullptr;
}

ServiceObject* TradingObject::GetService(int32_t index) {
    for (size_t i = 0; i < indexServices.size() && i < Services.size(); ++i)
        if (indexServices[i] == index) return &Services[i];
    return nullptr;
}

// Compares addresses, so only a pointer into this catalogue's own Products matches; a copy of a
// product gives -1.
int32_t TradingObject::GetProductIndex(const ProductObject* product) const {
    for (size_t i = 0; i < Products.size() && i < indexProducts.size(); ++i)
        if (&Products[i] == product) return indexProducts[i];
    return -1;
}

int32_t TradingObject::GetServiceIndex(const ServiceObject* service) const {
    for (size_t i = 0; i < Services.size() && i < indexServices.size(); ++i)
        if (&Services[i] == service) return indexServices[i];
    return -1;
}

// On success index receives the product's number from indexProducts, not its position in Products;
// it is -1 when nothing matches.
ProductObject* TradingObject::GetProductByInventoryID(eInventoryType type, int32_t id, int32_t& index) {
    for (size_t i = 0; i < Products.size() && i < indexProducts.size(); ++i) {
        if (Products[i].inventory == type && Products[i].inventoryId == id) {
            index = indexProducts[i];
            return &Products[i];
        }
    }
    index = -1;
    return nullptr;
}

ProductObject* TradingObject::GetProductByName(const std::string& name, int32_t& index) {
    for (size_t i = 0; i < Products.size() && i < indexProducts.size(); ++i) {
        const InventoryItemBase* item = Products[i].GetInventoryItem();
        // Compares the item's own name, so a currname override plays no part in this search.
        if (item != nullptr && item->objectName == name) {
            index = indexProducts[i];
            return &Products[i];
        }
    }
    index = -1;
    return nullptr;
}

// Turns the GUID into an item and searches by that item's type and id. An item that exists but is
// not in the catalogue therefore also gives null and -1.
ProductObject* TradingObject::GetProductByGUID(const engine::Guid& ItemId, int32_t& index) {
    const InventoryItemBase* item = InventoriesRecord::GetItemFromGUID(ItemId);
    if (item == nullptr) {
        index = -1;
        return nullptr;
    }
    return GetProductByInventoryID(item->type, item->id, index);
}

// An unknown index gives 0, the same as a free product; GetProduct tells the two apart.
int32_t TradingObject::GetProductPrice(int32_t index, const engine::DateTime& Date) {
    ProductObject* product = GetProduct(index);
    if (product == nullptr) return 0;
    return product->GetPurchasePrice(Date);
}

int32_t TradingObject::GetServicePrice(int32_t index, const engine::DateTime& Date) {
    ServiceObject* service = GetService(index);
    if (service == nullptr) return 0;
    return service->GetPurchasePrice(Date);
}

engine::Guid TradingObject::GetCurrency(int32_t index, bool isProduct) {
    // One branch is cast to the base because ProductObject* and ServiceObject* share no type the
    // conditional operator could pick by itself.
    const GenericObject* object =
        isProduct ? static_cast<GenericObject*>(GetProduct(index)) : GetService(index);
    engine::Guid chosen = engine::Guid::Empty;
    if (object != nullptr && !object->defaultCurrency)
        chosen = ParseOr(object->currency, engine::Guid::Empty);
    // Reached with the empty GUID for an unknown index, an object set to the default, or a
    // currency that does not parse. The fallback is this catalogue's own default, whereas
    // CurrencyGuid asks the catalogue held by TradingManager.
    if (chosen == engine::Guid::Empty) chosen = ParseOr(defualtCurrency, engine::Guid::Empty);
    return chosen;
}

// Tests availability alone, so a product without a number in indexProducts is listed too;
// GetProductIndex gives -1 for it.
std::vector<ProductObject*> TradingObject::GetAvailableProducts(const engine::DateTime& Date) {
    std::vector<ProductObject*> out;
    for (auto& product : Products)
        if (product.isAvailable(Date)) out.push_back(&product);
    return out;
}

std::vector<ServiceObject*> TradingObject::GetAvailableServices(const engine::DateTime& Date) {
    std::vector<ServiceObject*> out;
    for (auto& service : Services)
        if (service.isAvailable(Date)) out.push_back(&service);
    return out;
}

void MultipleProductObjects::Init(std::vector<ProductObject*> list) {
    if (list.empty() || list.front() == nullptr)
        throw engine::ArgumentException("an editing summary needs at least one product");
    // The products are not owned and must outlive the summary, since the Apply methods write
    // through these pointers.
    products = std::move(list);
    const ProductObject& first = *products.front();
    inventory = static_cast<int32_t>(first.inventory);
    sellAmmount = first.sellAmmount;
    isRenewable = first.isRenewable;
    available = first.available;
    costAmmount = first.costAmmount;
    defaultCurrency = first.defaultCurrency;
    currency = first.currency;
    nameKey = first.nameKey;
    descriptionKey = first.descriptionKey;
    // Blanks a field at the first disagreement and then leaves it alone. Costs of 5, 5 and 7 end
    // as 0 with the flag set, so it is the flag, not the value, that tells a disagreement from a
    // shared cost of 0.
    auto differ = [](bool& flag, auto& summary, const auto& value) {
        if (flag || summary == value) return;
        summary = {};
        flag = true;
    };
    for (size_t i = 1; i < products.size(); ++i) {
        const ProductObject& p = *products[i];
        const int32_t inv = static_cast<int32_t>(p.inventory);
        differ(multiple_inventory, inventory, inv);
        differ(multiple_sellAmmount, sellAmmount, p.sellAmmount);
        differ(multiple_isRenewable, isRenewable, p.isRenewable);
        differ(multiple_available, available, p.available);
        differ(multiple_costAmmount, costAmmount, p.costAmmount);
        differ(multiple_defaultCurrency, defaultCurrency, p.defaultCurrency);
        differ(multiple_currency, currency, p.currency);
        differ(multiple_nameKey, nameKey, p.nameKey);
        differ(multiple_descriptionKey, descriptionKey, p.descriptionKey);
    }
}

// Generates one Apply method per field. It sets the summary, clears the field's flag because the
// products now agree, and writes the value into each product. The assignment is a separate
// argument so that the inventory, an int32_t in the summary, can be cast back to its enum.
#define APPLY_TO_ALL(Method, Type, field, assign)     \
    void MultipleProductObjects::Method(Type value) { \
        field = value;                                \
        multiple_##field = false;                     \
        for (ProductObject * p : products) p->assign; \
    }

APPLY_TO_ALL(ApplySellAmmountChanges, int32_t, sellAmmount, sellAmmount = value)
APPLY_TO_ALL(ApplyIsRenewableChanges, bool, isRenewable, isRenewable = value)
APPLY_TO_ALL(ApplyAvailableChanges, bool, available, available = value)
APPLY_TO_ALL(ApplyCostAmmountChanges, int32_t, costAmmount, costAmmount = value)
APPLY_TO_ALL(ApplyDefaultCurrencyChanges, bool, defaultCurrency, defaultCurrency = value)
APPLY_TO_ALL(ApplyCurrencyChanges, const std::string&, currency, currency = value)
APPLY_TO_ALL(ApplyNameKeyChanges, const std::string&, nameKey, nameKey = value)
APPLY_TO_ALL(ApplyDescriptionKeyChanges, const std::string&, descriptionKey, descriptionKey = value)
APPLY_TO_ALL(ApplyInventoryChanges, int32_t, inventory, inventory = static_cast<eInventoryType>(value))

#undef APPLY_TO_ALL
