/*
 * Fills a store with offers, keeps them in PlayerPrefs between sessions and handles buying and
 * selling. On set-up a due restock time leads to a new selection, otherwise the saved slots are
 * rebuilt into offers. Each shown slot has its own key, and the slot number inside the saved
 * record ties an offer back to that key. A purchase first goes through the offer to the store
 * object; OnBuyItem then reports it and marks the slot sold, without taking payment itself.
 */
#include "economy/framework/NStoreController.h"

#include <algorithm>
#include <limits>

#include "core/save/SaveFormats.h"
#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "core/util/ListExtensionMethods.h"
#include "economy/framework/NItemStoreController.h"
#include "engine/base/Debug.h"
#include "engine/base/Random.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/analytics/FirebaseManager.h"

using Corvane::Inventory::InventoryItemBase;
using engine::PlayerPrefs;

NStoreItemBase::NStoreItemBase(InventoryItemBase* model, GenericObject* item, NEconomyModifier* mod,
                               int32_t index)
    : item(item), inventoryItem(model), index(index), modifier(mod) {}

// A null item also gives false, since dynamic_cast of a null pointer yields null.
bool NStoreItemBase::IsProduct() const { return dynamic_cast<ProductObject*>(item) != nullptr; }

int32_t NStoreItemBase::Cost() const {
    // Without an item the cost falls back to 1000, or to the modifier applied to 0 when there is
    // one.
    if (modifier == nullptr) return item == nullptr ? 1000 : item->costAmmount;
    return modifier->GetPrice(item == nullptr ? 0 : item->costAmmount);
}

bool NStoreItemBase::OnBuy(NStoreControllerBase& StoreController, int32_t quantity) {
    return OnBuy(StoreController, quantity, NTimeManager::CurrentTime());
}

bool NStoreItemBase::OnBuy(NStoreControllerBase& StoreController, int32_t quantity,
                           const engine::DateTime& now) {
    NStoreObject* shop = StoreController.store;
    // An offer already sold is refused here too, so a second call on the same offer cannot charge
    // again.
    if (serialized.tierUnlocked || shop == nullptr || item == nullptr) return false;
    if (IsProduct()) {
        // The index is a position in the store's item list, not an item id. Products are bought by
        // id, so the position must be checked before it is used to look the id up.
        if (index < 0 || static_cast<size_t>(index) >= shop->itemIds.size()) return false;
        return shop->buyProduct(shop->itemIds[static_cast<size_t>(index)], quantity, now);
    }
    return shop->buyService(index, quantity);
}

bool NStoreItemBase::OnSell() {
    auto* product = dynamic_cast<ProductObject*>(item);
    if (product == nullptr || inventoryItem == nullptr) return false;
    // Nothing owned, nothing to sell: a sale would pay for a unit that is not there.
    if (inventoryItem->GetUnitsFromSaveManager() <= 0) return false;
    // Added in 64 bits so the sum cannot overflow before it is clamped. A balance of 2147483000
    // plus 1000 ends at 2147483647.
    const int64_t balance = static_cast<int64_t>(product->CurrencyValue()) + product->sellAmmount;
    product->CurrencyValue(
        static_cast<int32_t>(std::clamp<int64_t>(balance, 0, std::numeric_limits<int32_t>::max())));
    inventoryItem->AddPersistent(-1);
    return true;
}

std::string NStoreControllerBase::StorePref() { return "StoreReload_" + std::to_string(GetPrefsKey()); }

int32_t NStoreControllerBase::GetPrefsKey() { return store == nullptr ? 0 : store->idStore; }

std::string NStoreControllerBase::SlotKey(int32_t slot) {
    // Slot 2 of store 4 is saved under "4_Item_2". The store id keeps the slots of different
    // stores apart.
    return std::to_string(GetPrefsKey()) + "_Item_" + std::to_string(slot);
}

void NStoreControllerBase::OnEnable() {
    if (!itemsHolder) return;
    ClearHolder();
    SetUp();
}

void NStoreController::OnEnable() { NStoreControllerBase::OnEnable(); }

void NStoreControllerBase::SetUp() {
    if (CanReload()) {
        engine::Debug::Log("Reloading");
        SetUpNewItems();
    } else {
        engine::Debug::Log("Persistent");
        SetUpItemsFromPersistentData();
    }
}

void NStoreController::SetUp() {
    // Offers must be chosen or restored before ShowItems draws them.
    NStoreControllerBase::SetUp();
    ShowItems();
}

void NStoreControllerBase::ClearHolder() {
    engine::Transform* holder = itemsHolder.get();
    if (holder == nullptr) return;
    for (engine::Transform* child : holder->children()) engine::Object::Destroy(child->gameObject());
}

void NStoreControllerBase::ShowItems() {
    engine::Transform* holder = itemsHolder.get();
    if (holder == nullptr || !itemTemplate) return;
    ClearHolder();
    for (const auto& offer : itemsOnStore) {
        engine::GameObject* widget = engine::Object::Instantiate(itemTemplate, holder);
        if (auto* view = widget->GetComponent<NItemStoreControllerBase>()) view->Setup(offer, this);
    }
}

void NStoreControllerBase::SetUpNewItems() {
    // The timer starts before the store is checked, so a store with nothing to offer also waits a
    // full restock period before trying again.
    StartReloadTimer();
    if (store == nullptr || store->itemIds.empty()) {
        engine::Debug::LogWarning(
            "Store items are null, probably the ammount is greater than the items configured or the "
            "collection not "
            "exists");
        return;
    }
    std::vector<StoreOffer> list = GetNewItemsToShow();
    const int32_t k = store->minNumberOfCheapItems;
    if (k <= 0) {
        ListExtensionMethods::Shuffle(list);
    } else {
        // Puts cheap offers first, by the cost after their modifiers. Equal costs keep their
        // configured order.
        std::stable_sort(list.begin(), list.end(),
                         [](const StoreOffer& a, const StoreOffer& b) { return a->Cost() < b->Cost(); });
        const auto count = static_cast<int32_t>(list.size());
        for (int32_t a = 0; a < k && a < count; ++a) {
            // Each of the first k places is swapped with a random place near the cheap end, so the
            // cheap offers vary between restocks. With k = 2 the draw is Range(0, 6); in a list of
            // 4 a draw of 5 is capped to index 3. An empty list never enters the loop, so the cap
            // is never -1.
            const int32_t b = std::min(engine::Random::Range(0, 3 * k), count - 1);
            std::swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
        }
        if (count > k) ListExtensionMethods::Shuffle(list, k);
    }
    itemsOnStore = ConfigureEconomyModifiers(list, true);
}

std::vector<StoreOffer> NStoreControllerBase::GetNewItemsToShow() {
    return GetRandomUniqueItems(store->GetAllInventoryItems());
}

// Drops what cannot be sold now and keeps the rest in list order; the caller does the mixing. The
// list must line up with the store's itemIds, because one position is used for both.
std::vector<StoreOffer> NStoreControllerBase::GetRandomUniqueItems(
    const std::vector<InventoryItemBase*>& list) {
    std::vector<StoreOffer> offers;
    const engine::DateTime now = NTimeManager::CurrentTime();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto p = static_cast<int32_t>(i);
        InventoryItemBase* item = list[i];
        if (item == nullptr || !store->IsAvailable(p, now, true)) continue;
        const int32_t owned = item->GetUnitsFromSaveManager();
        // An item at its limit is not offered: with a limit of 3 and 3 owned it is left out, even
        // if it is renewable.
        if (owned >= item->topAmmountLimit) continue;
        auto* product = store->GetProduct(store->itemIds[i]);
        // An item the player already owns comes back only when its product is renewable.
        if (owned != 0 && !product->isRenewable) continue;
        offers.push_back(
            std::make_shared<NStoreItemBase>(item, product, store->GetModifier(p, now, true), p));
    }
    return offers;
}

std::vector<StoreOffer> NStoreControllerBase::ConfigureEconomyModifiers(
    const std::vector<StoreOffer>& storeItems, bool refreshSerializedData) {
    // A negative setting counts as zero, as it would otherwise turn into an enormous vector size.
    // A null store gives no slots, so the code below does not reach through it.
    const int32_t shown = store == nullptr ? 0 : std::max(0, store->numberOfShowedItems);
    std::vector<StoreOffer> slots(static_cast<size_t>(shown));
    // Places without an offer stay null. With 6 shown and 4 offers, slots 4 and 5 are empty.
    for (size_t i = 0; i < slots.size() && i < storeItems.size(); ++i) slots[i] = storeItems[i];
    if (refreshSerializedData) {
        for (size_t i = 0; i < slots.size(); ++i) {
            const std::string key = SlotKey(static_cast<int32_t>(i));
            if (const StoreOffer& offer = slots[i]) {
                NStoreItemSerializable data;
                data.itemId = store->itemIds[static_cast<size_t>(offer->index)];
                data.tierUnlocked = false;
                // The slot number is saved with the offer because OnBuyItem rebuilds the key from
                // it.
                data.prefId = static_cast<int32_t>(i);
                PlayerPrefs::SetString(key, engine::JsonUtility::ToJson(data));
                offer->SetSerializableData(data);
            } else if (PlayerPrefs::HasKey(key)) {
                // An empty slot must lose its old key, or the next restore would bring back an
                // offer from an earlier selection.
                PlayerPrefs::DeleteKey(key);
            }
        }
    }
    return slots;
}

std::vector<StoreOffer> NStoreControllerBase::RestoreOffers() {
    std::vector<StoreOffer> offers;
    if (store == nullptr) return offers;
    const engine::DateTime now = NTimeManager::CurrentTime();
    // Only the shown slots were written; keys beyond them are someone else's.
    for (int32_t i = 0; i < store->numberOfShowedItems; ++i) {
        const std::string key = SlotKey(i);
        // Missing and rejected slots are skipped, so the result can be shorter than the number of
        // shown slots. An offer's place in it need not equal its slot number, which stays in
        // prefId.
        if (!PlayerPrefs::HasKey(key)) continue;
        NStoreItemSerializable data;
        std::string error;
        if (!engine::JsonUtility::TryFromJson(PlayerPrefs::GetString(key, ""), data, &error)) {
            engine::Debug::LogError("The saved slot " + key + " of the store \"" + store->storeName +
                                    "\" does not read: " + error);
            continue;
        }
        if (data.prefId != i) {
            // Marking it sold would mark the slot it names instead.
            engine::Debug::LogError("The saved slot " + key + " of the store \"" + store->storeName +
                                    "\" names slot " + std::to_string(data.prefId) + "; it is left out");
            continue;
        }
        // Saved by id and looked up again, so an offer survives a change in the order of the
        // store's items.
        const int32_t position = store->PositionOf(data.itemId);
        if (position < 0) {
            engine::Debug::LogError("The item " + std::to_string(data.itemId) +
                                    " doesn't exist int the store \"" + store->storeName + "\"");
            continue;
        }
        // The modifier is not saved. It is picked again for the current time, so the cost may
        // differ from the one at the restock.
        auto offer = std::make_shared<NStoreItemBase>(store->GetInventoryItem(position),
                                                      store->GetProduct(data.itemId),
                                                      store->GetModifier(position, now, true), position);
        offer->SetSerializableData(data);
        offers.push_back(std::move(offer));
    }
    return offers;
}

void NStoreControllerBase::SetUpItemsFromPersistentData() { itemsOnStore = RestoreOffers(); }

void NStoreControllerBase::SaveReloadTime(const std::string& dateString) {
    PlayerPrefs::SetString(StorePref(), dateString);
}

bool NStoreControllerBase::CanReload() {
    const std::string text = PlayerPrefs::GetString(StorePref(), "");
    if (text.empty()) return true;
    engine::DateTime due;
    // A time that does not read is due: a damaged key must not freeze the store.
    if (!SaveFormats::TryParseDate(text, due)) return true;
    // A restock time equal to now is already due. With 3600 seconds set at 10:00, the saved offers
    // are used until 11:00.
    return (due - NTimeManager::CurrentTime()).TotalSeconds() <= 0;
}

void NStoreControllerBase::StartReloadTimer() {
    const int32_t seconds = store == nullptr ? 0 : store->restockTimeInSeconds;
    SaveReloadTime(
        ::DuvorOvudoreva::SaveManager::FormatDate(NTimeManager::CurrentTime().AddSeconds(seconds)));
}

void NStoreControllerBase::OnTimeUp() {
    // Without the key CanReload answers true, so SetUp picks new offers whatever time was saved.
    if (PlayerPrefs::HasKey(StorePref())) PlayerPrefs::DeleteKey(StorePref());
    SetUp();
}

bool NStoreControllerBase::IsStoreSoldOut() {
    // Reads the saved slots, not itemsOnStore. With no offers to restore the store counts as sold
    // out.
    const auto offers = RestoreOffers();
    return std::all_of(offers.begin(), offers.end(), [](const StoreOffer& o) { return o->IsSold(); });
}

StoreOffer NStoreControllerBase::OnBuyItem(const StoreOffer& item) {
    if (!item) return item;
    // Cost and owned units are read at the time of this call. A caller that has already delivered
    // the item should pass the earlier values to the other overload.
    return OnBuyItem(item, item->Cost(),
                     item->inventoryItem == nullptr ? 0 : item->inventoryItem->GetUnitsFromSaveManager());
}

StoreOffer NStoreControllerBase::OnBuyItem(const StoreOffer& item, int32_t charged, int32_t ownedBefore) {
    if (!item) return item;
    using P = FirebaseManager::Parameter;
    FirebaseManager::SendEvents("ItemPurchase", {P("Store", store->storeName), P("ItemID", item->index),
                                                 P("AmountOnInventory", ownedBefore), P("Cost", charged),
                                                 P("Currency", "No premium"), P("Status", "Purchased")});
    // Works on a copy, so the offer changes only when the finished record is set at the end.
    NStoreItemSerializable data = item->serialized;
    const std::string key = SlotKey(data.prefId);
    // Only the offer's own slot is marked: a slot that now holds another offer keeps its mark.
    NStoreItemSerializable stored;
    // The key must belong to a shown slot and either be absent or still hold this same item and
    // slot number. After a restock, an offer from the earlier selection may find another item
    // under its key.
    const bool ownSlot = data.prefId >= 0 && data.prefId < store->numberOfShowedItems &&
                         (!PlayerPrefs::HasKey(key) ||
                          (engine::JsonUtility::TryFromJson(PlayerPrefs::GetString(key, ""), stored) &&
                           stored.itemId == data.itemId && stored.prefId == data.prefId));
    data.tierUnlocked = true;
    if (ownSlot) {
        PlayerPrefs::SetString(key, engine::JsonUtility::ToJson(data));
    } else {
        engine::Debug::LogError("The saved slot " + key + " of the store \"" + store->storeName +
                                "\" holds another offer; it is not marked sold");
    }
    // The offer itself is marked sold even when its slot was not, so this object cannot be bought
    // again.
    item->SetSerializableData(data);
    return item;
}
