/*
 * Resolves a store's listed product and service ids against the shared trading catalogue, works
 * out which modifier governs each position at a given moment, and from that decides availability,
 * price and purchases. Two kinds of number run through it: a catalogue product id, and a position
 * in the store's own lists, which also selects that entry's modifiers. Modifiers are consulted in
 * a fixed order: the position's own list, then the store-wide list, then the product or service
 * itself. A purchase makes its checks first, then reports to analytics, and only then changes the
 * balance and, for a product, the units owned.
 */
#include "economy/framework/NStoreObject.h"

#include <algorithm>
#include <limits>

#include "core/time/NTimeManager.h"
#include "economy/framework/InventoryRecordBase.h"
#include "economy/framework/TradingManager.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "services/analytics/FirebaseManager.h"

using Corvane::DuvorOvudoreva::TradingManager;
using Corvane::Inventory::eInventoryType;
using Corvane::Inventory::InventoriesRecord;
using Corvane::Inventory::InventoryItemBase;
using Corvane::Inventory::InventoryRecordBase;

namespace {

// Looked up anew on each call and thrown on when absent, so callers can use the reference without
// a null check.
TradingObject& Catalogue() {
    TradingObject* catalogue = TradingManager::tradingObject();
    if (catalogue == nullptr) throw engine::InvalidOperationException("the trading catalogue is not loaded");
    return *catalogue;
}

void CheckPosition(int32_t index, size_t count, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= count)
        throw engine::ArgumentOutOfRangeException(std::string(what) + " position " + std::to_string(index) +
                                                  " is outside the store's " + std::to_string(count));
}

}  // namespace

// Takes a catalogue id, whereas GetInventoryType, GetInventoryItem and GetService take a store
// position.
ProductObject* NStoreObject::GetProduct(int32_t index) { return Catalogue().GetProduct(index); }

ProductObject* NStoreObject::GetProductByName(const std::string& name) {
    int32_t ignored = -1;
    return Catalogue().GetProductByName(name, ignored);
}

// A linear search that stops at the first match: with itemIds {7, 9, 7}, id 7 gives position 0, so
// a purchase by id uses the modifiers of position 0.
int32_t NStoreObject::PositionOf(int32_t productId) const {
    auto it = std::find(itemIds.begin(), itemIds.end(), productId);
    return it == itemIds.end() ? -1 : static_cast<int32_t>(it - itemIds.begin());
}

// The result is never null: a bad position or an id unknown to the catalogue throws. The flag also
// fixes the real type behind the pointer, which is why callers may static_cast to ProductObject
// after passing true and to ServiceObject after passing false.
GenericObject* NStoreObject::ObjectAt(int32_t index, bool isItem) {
    GenericObject* object = nullptr;
    if (isItem) {
        CheckPosition(index, itemIds.size(), "product");
        object = Catalogue().GetProduct(itemIds[static_cast<size_t>(index)]);
    } else {
        CheckPosition(index, servicesIds.size(), "service");
        object = Catalogue().GetService(servicesIds[static_cast<size_t>(index)]);
    }
    if (object == nullptr)
        throw engine::ArgumentException("the store \"" + storeName +
                                        "\" lists an id the catalogue lacks at position " +
                                        std::to_string(index));
    return object;
}

eInventoryType NStoreObject::GetInventoryType(int32_t index) {
    return static_cast<ProductObject*>(ObjectAt(index, true))->inventory;
}

// The product only names an inventory type and an id within it; the item comes from that type's
// record. Callers must handle null, which is the result when the type has no record.
InventoryItemBase* NStoreObject::GetInventoryItem(int32_t index) {
    auto* product = static_cast<ProductObject*>(ObjectAt(index, true));
    InventoryRecordBase* record = InventoriesRecord::GetInventoryDictionary(product->inventory);
    return record == nullptr ? nullptr : record->GetItemById(product->inventoryId);
}

ServiceObject* NStoreObject::GetService(int32_t index) {
    return static_cast<ServiceObject*>(ObjectAt(index, false));
}

// Gives a catalogue id rather than a store position; buyProduct relies on this when it is handed a
// product pointer.
int32_t NStoreObject::GetIndexOfProduct(const ProductObject* product) {
    return Catalogue().GetProductIndex(product);
}

// A product that the catalogue knows but this store does not list is still returned, with index
// set to -1, so a non-null result alone does not mean the store sells it.
ProductObject* NStoreObject::GetProductByInventoryID(eInventoryType type, int32_t id, int32_t& index) {
    int32_t productId = -1;
    ProductObject* product = Catalogue().GetProductByInventoryID(type, id, productId);
    index = product == nullptr ? -1 : PositionOf(productId);
    return product;
}

ProductObject* NStoreObject::GetProductByGUID(const engine::Guid& ItemId, int32_t& index) {
    const InventoryItemBase* item = InventoriesRecord::GetItemFromGUID(ItemId);
    if (item == nullptr) {
        index = -1;
        return nullptr;
    }
    return GetProductByInventoryID(item->type, item->id, index);
}

// Builds the list on first use and again whenever its size differs from itemIds. Ids missing from
// the catalogue are skipped, so the list can be shorter than itemIds and its indexes are not store
// positions. The reference is to a member that a rebuild clears, so do not keep iterators into it
// across calls.
const std::vector<ProductObject*>& NStoreObject::GetAllProducts() {
    if (!itemsBuilt_ || items.size() != itemIds.size()) {
        items.clear();
        for (int32_t id : itemIds)
            if (ProductObject* product = Catalogue().GetProduct(id)) items.push_back(product);
        itemsBuilt_ = true;
    }
    return items;
}

std::vector<ServiceObject*> NStoreObject::GetAllServices() {
    std::vector<ServiceObject*> out;
    for (size_t i = 0; i < servicesIds.size(); ++i) out.push_back(GetService(static_cast<int32_t>(i)));
    return out;
}

// Null items are kept, so entry i always belongs to store position i.
std::vector<InventoryItemBase*> NStoreObject::GetAllInventoryItems() {
    std::vector<InventoryItemBase*> out;
    for (size_t i = 0; i < itemIds.size(); ++i) out.push_back(GetInventoryItem(static_cast<int32_t>(i)));
    return out;
}

std::vector<ProductObject*> NStoreObject::GetUnlockedProducts() {
    std::vector<ProductObject*> out;
    for (size_t i = 0; i < itemIds.size(); ++i) {
        const InventoryItemBase* item = GetInventoryItem(static_cast<int32_t>(i));
        if (item != nullptr && item->GetUnitsFromSaveManager() != 0)
            out.push_back(static_cast<ProductObject*>(ObjectAt(static_cast<int32_t>(i), true)));
    }
    return out;
}

// There is no early exit, so the last modifier that holds wins: if entries 0 and 2 of three hold,
// the result is 2. An empty list, or one where none holds, gives -1.
int32_t NStoreObject::LastThatHolds(std::vector<NEconomyModifier>& list, const engine::DateTime& date) {
    int32_t winner = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Evaluate(date)) winner = static_cast<int32_t>(i);
    return winner;
}

// The pointer leads into the store's own data, so it stays valid only while the modifier lists are
// not resized.
std::vector<NEconomyModifier>* NStoreObject::OwnModifiers(int32_t index, bool isItem) {
    auto& lists = (isItem ? modifiers : servicesModifiers).arrayModifiers;
    // A position without a list of its own has no modifiers of its own.
    if (index < 0 || static_cast<size_t>(index) >= lists.size()) return nullptr;
    return &lists[static_cast<size_t>(index)].modifiers;
}

int32_t NStoreObject::Evaluate(int32_t index, const engine::DateTime& date, bool isItem) {
    std::vector<NEconomyModifier>* own = OwnModifiers(index, isItem);
    return own == nullptr ? -1 : LastThatHolds(*own, date);
}

int32_t NStoreObject::EvaluateStoreModifier(const engine::DateTime& date) {
    return LastThatHolds(storeModifier, date);
}

// ObjectAt comes first so that a bad position throws before any modifier is evaluated. The
// modifier found is returned even if it marks the entry unavailable; PricingModifier is the
// variant that takes that into account.
NEconomyModifier* NStoreObject::GetModifier(int32_t index, const engine::DateTime& date, bool isItem) {
    GenericObject* object = ObjectAt(index, isItem);
    if (const int32_t own = Evaluate(index, date, isItem); own >= 0)
        return &(*OwnModifiers(index, isItem))[static_cast<size_t>(own)];
    if (const int32_t store = EvaluateStoreModifier(date); store >= 0)
        return &storeModifier[static_cast<size_t>(store)];
    return object->GetModifier(date);
}

bool NStoreObject::IsAvailable(int32_t index, const engine::DateTime& date, bool isItem) {
    GenericObject* object = ObjectAt(index, isItem);
    // The object's own flag is a gate that no modifier can reopen. Past it, the first level with a
    // modifier that holds decides alone: an own modifier that says unavailable is not overruled by
    // a store-wide one that says available.
    if (!object->available) return false;
    if (const int32_t own = Evaluate(index, date, isItem); own >= 0)
        return (*OwnModifiers(index, isItem))[static_cast<size_t>(own)].available;
    if (const int32_t store = EvaluateStoreModifier(date); store >= 0)
        return storeModifier[static_cast<size_t>(store)].available;
    return object->isAvailable(date);
}

// When the governing modifier marks the entry unavailable, the result is null and the plain cost
// applies; the search does not move on to the next level.
NEconomyModifier* NStoreObject::PricingModifier(int32_t index, const engine::DateTime& date, bool isItem) {
    GenericObject* object = ObjectAt(index, isItem);
    if (const int32_t own = Evaluate(index, date, isItem); own >= 0) {
        NEconomyModifier& m = (*OwnModifiers(index, isItem))[static_cast<size_t>(own)];
        return m.available ? &m : nullptr;
    }
    if (const int32_t store = EvaluateStoreModifier(date); store >= 0) {
        NEconomyModifier& m = storeModifier[static_cast<size_t>(store)];
        return m.available ? &m : nullptr;
    }
    return object->isAvailable(date) ? object->GetModifier(date) : nullptr;
}

int32_t NStoreObject::getPrice(int32_t index, const engine::DateTime& date, bool isItem) {
    const int32_t cost = ObjectAt(index, isItem)->costAmmount;
    const NEconomyModifier* m = PricingModifier(index, date, isItem);
    return m == nullptr ? cost : m->GetPrice(cost);
}

// Without a pricing modifier a negative cost gives no price, while a cost of 0 is a valid price of
// 0.
std::optional<int32_t> NStoreObject::ChargedPrice(int32_t index, const engine::DateTime& date, bool isItem) {
    const int32_t cost = ObjectAt(index, isItem)->costAmmount;
    if (const NEconomyModifier* m = PricingModifier(index, date, isItem)) return m->ChargedPrice(cost);
    if (cost < 0) return std::nullopt;
    return cost;
}

std::vector<ProductObject*> NStoreObject::GetAvailableProducts(const engine::DateTime& date) {
    std::vector<ProductObject*> out;
    for (size_t i = 0; i < itemIds.size(); ++i) {
        const auto position = static_cast<int32_t>(i);
        const InventoryItemBase* item = GetInventoryItem(position);
        // Products already owned are left out; a position with no inventory item does not count as
        // owned and is still considered.
        if (item != nullptr && item->GetUnitsFromSaveManager() > 0) continue;
        auto* product = static_cast<ProductObject*>(ObjectAt(position, true));
        bool passes = false;
        if (const int32_t own = Evaluate(position, date, true); own >= 0)
            passes = (*OwnModifiers(position, true))[static_cast<size_t>(own)].available;
        else if (const int32_t store = EvaluateStoreModifier(date); store >= 0)
            passes = storeModifier[static_cast<size_t>(store)].available;
        else
            passes = product->isAvailable(date);
        if (passes) out.push_back(product);
    }
    return out;
}

// Uses the same order of modifiers as for products, but has no ownership filter.
std::vector<ServiceObject*> NStoreObject::GetAvailableServices(const engine::DateTime& date) {
    std::vector<ServiceObject*> out;
    for (size_t i = 0; i < servicesIds.size(); ++i) {
        const auto position = static_cast<int32_t>(i);
        auto* service = static_cast<ServiceObject*>(ObjectAt(position, false));
        bool passes = false;
        if (const int32_t own = Evaluate(position, date, false); own >= 0)
            passes = (*OwnModifiers(position, false))[static_cast<size_t>(own)].available;
        else if (const int32_t store = EvaluateStoreModifier(date); store >= 0)
            passes = storeModifier[static_cast<size_t>(store)].available;
        else
            passes = service->isAvailable(date);
        if (passes) out.push_back(service);
    }
    return out;
}

bool NStoreObject::buyProduct(int32_t index, int32_t quantity) {
    return buyProduct(index, quantity, NTimeManager::CurrentTime());
}

bool NStoreObject::buyProduct(const ProductObject* product, int32_t quantity) {
    return buyProduct(GetIndexOfProduct(product), quantity);
}

// The index is a catalogue id. Each refusal returns before the first analytics call, so keep new
// checks above that point.
bool NStoreObject::buyProduct(int32_t index, int32_t quantity, const engine::DateTime& now) {
    const int32_t position = PositionOf(index);
    // An unlisted product must stop here, because IsAvailable throws on position -1.
    if (position < 0 || quantity < 0) return false;
    if (!IsAvailable(position, now, true)) return false;
    ProductObject* product = GetProduct(index);
    InventoryItemBase* item = GetInventoryItem(position);
    if (product == nullptr || item == nullptr) return false;
    const std::optional<int32_t> charged = ChargedPrice(position, now, true);
    if (!charged) {
        engine::Debug::LogError("The price of " + product->GetName() + " in the store " + storeName +
                                " is negative or not a number; it cannot be bought");
        return false;
    }
    const int32_t price = *charged;
    // Multiplied in 64 bits: 3 units at 1,000,000,000 come to 3,000,000,000, which does not fit in
    // int32_t.
    const int64_t total = static_cast<int64_t>(quantity) * price;
    const int32_t money = product->CurrencyValue();
    if (money < total) return false;
    // The limit is inclusive: with 8 owned and a limit of 10, buying 2 passes and buying 3 is
    // refused.
    if (static_cast<int64_t>(item->GetUnitsFromSaveManager()) + quantity > item->topAmmountLimit)
        return false;

    using P = FirebaseManager::Parameter;
    FirebaseManager::SendEvents("ItemBrought",
                                {P("ItemBrought", product->GetName()), P("Price", price), P("Money", money)});
    // Counted before the units are added, so a product bought for the first time is not yet in
    // this total; the money reported is likewise the balance before payment.
    const auto totalItems = static_cast<int32_t>(GetUnlockedProducts().size());
    FirebaseManager::SendUnityAnalitics(
        "Total_Items",
        nlohmann::ordered_json{{"IdStore", idStore}, {"StoreName", storeName}, {"Money", money}});
    FirebaseManager::SendUnityAnalitics(
        "ItemBrought",
        nlohmann::ordered_json{{"Name", product->GetName()}, {"Price", price}, {"TotalItems", totalItems}});
    FirebaseManager::SendEvents(
        "TotalItems", {P("IdStore", idStore), P("StoreName", storeName), P("TotalItems", totalItems)});
    // The narrowing cannot overflow, since the total is at most the balance: 100 less 2 units at
    // 30 leaves 40.
    product->CurrencyValue(static_cast<int32_t>(money - total));
    item->AddPersistent(quantity);
    return true;
}

// The index is a position in servicesIds, not a catalogue id, and one out of range throws instead
// of returning false. Only the balance changes here; no inventory item or unit limit is involved.
bool NStoreObject::buyService(int32_t index, int32_t quantity) {
    if (quantity < 0) return false;
    const engine::DateTime now = NTimeManager::CurrentTime();
    ServiceObject* service = GetService(index);
    const std::optional<int32_t> charged = ChargedPrice(index, now, false);
    if (!charged) {
        engine::Debug::LogError("The price of the service " + service->GetName() + " in the store " +
                                storeName + " is negative or not a number; it cannot be bought");
        return false;
    }
    const int32_t price = *charged;
    const int64_t total = static_cast<int64_t>(quantity) * price;
    const int32_t money = service->CurrencyValue();
    if (money < total) return false;
    using P = FirebaseManager::Parameter;
    FirebaseManager::SendEvents(
        "ServiceBrought", {P("ServiceBrought", service->GetName()), P("Price", price), P("Money", money)});
    FirebaseManager::SendUnityAnalitics(service->GetName() + "_ServiceBrought");
    service->CurrencyValue(static_cast<int32_t>(money - total));
    return true;
}
