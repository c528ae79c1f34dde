#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/framework/InventoryItemBase.h"
#include "economy/framework/NEconomyModifier.h"
#include "economy/framework/NStoreObject.h"
#include "economy/framework/TradingObject.h"
#include "engine/base/DateTime.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Template.h"
#include "engine/runtime/Transform.h"

namespace Corvane::Inventory::UI {
class ItemLogWindowCore;
}

class NStoreControllerBase;

enum class storeOpenOption : int32_t { fromSellItems = 0, fromInventory = 1 };

// The saved data of one slot: {"itemId":7,"tierUnlocked":false,"prefId":0}.
struct NStoreItemSerializable {
    int32_t itemId = 0;
    bool tierUnlocked = false;  // the slot's offer was bought
    int32_t prefId = 0;
};
ENGINE_RECORD(NStoreItemSerializable, itemId, tierUnlocked, prefId)

// One offer: the item delivered, the product (or service) sold, the modifier in force when the
// offer was drawn, its store position and its slot data.
class NStoreItemBase {
public:
    GenericObject* item = nullptr;
    Corvane::Inventory::InventoryItemBase* inventoryItem = nullptr;
    int32_t index = -1;
    NEconomyModifier* modifier = nullptr;
    NStoreItemSerializable serialized;

    NStoreItemBase(Corvane::Inventory::InventoryItemBase* model, GenericObject* item, NEconomyModifier* mod,
                   int32_t index);
    virtual ~NStoreItemBase() = default;

    GenericObject* Item() const { return item; }
    Corvane::Inventory::InventoryItemBase* InventoryItem() const { return inventoryItem; }
    // The price by the modifier kept in the offer, whatever its conditions say now.
    int32_t Cost() const;
    const NStoreItemSerializable& SerializedData() const { return serialized; }
    bool IsSold() const { return serialized.tierUnlocked; }
    bool IsProduct() const;

    virtual void SetSerializableData(const NStoreItemSerializable& serializable) {
        serialized = serializable;
    }
    // Pays and delivers; false when the slot is sold or the purchase is refused. It does not mark
    // the slot sold.
    virtual bool OnBuy(NStoreControllerBase& StoreController, int32_t quantity);
    bool OnBuy(NStoreControllerBase& StoreController, int32_t quantity, const engine::DateTime& now);
    // Sells one unit back for the product's sale price; false when none is owned.
    virtual bool OnSell();
};

using StoreOffer = std::shared_ptr<NStoreItemBase>;

// Runs one store on screen: restocks when the saved restock time has come, and otherwise
// restores the offers drawn last time from the preferences ("StoreReload_{0}", "{0}_Item_{1}").
class NStoreControllerBase : public engine::MonoBehaviour {
public:
    NStoreObject* store = nullptr;
    std::shared_ptr<engine::Template> itemTemplate;
    engine::Ref<engine::Transform> itemsHolder;
    engine::Ref<Corvane::Inventory::UI::ItemLogWindowCore> itemsWindow;

    const std::vector<StoreOffer>& ItemsOnStore() const { return itemsOnStore; }

    virtual std::string StorePref();
    virtual int32_t GetPrefsKey();
    std::string SlotKey(int32_t slot);
    virtual void SetUp();
    virtual void SetUpItemsFromPersistentData();
    virtual void SetUpNewItems();
    virtual std::vector<StoreOffer> ConfigureEconomyModifiers(const std::vector<StoreOffer>& storeItems,
                                                              bool refreshSerializedData);
    virtual void SaveReloadTime(const std::string& dateString);
    // Due when the time has come, or when no readable time is saved.
    virtual bool CanReload();
    virtual void StartReloadTimer();
    virtual void OnTimeUp();
    virtual std::vector<StoreOffer> GetNewItemsToShow();
    virtual std::vector<StoreOffer> GetRandomUniqueItems(
        const std::vector<Corvane::Inventory::InventoryItemBase*>& list);
    // Records a purchase and marks its slot sold; it charges and delivers nothing.
    virtual StoreOffer OnBuyItem(const StoreOffer& item);
    // The same for a purchase already paid and delivered: it reports the price charged and the
    // units owned before it.
    StoreOffer OnBuyItem(const StoreOffer& item, int32_t charged, int32_t ownedBefore);
    virtual void OnInventoryItemSelect(const StoreOffer& /*item*/) {}
    virtual void OnItemSelect(const StoreOffer& /*item*/, storeOpenOption /*option*/) {}
    bool IsStoreSoldOut();
    const std::vector<ProductObject*>& GetInventory() { return store->GetAllProducts(); }

protected:
    void OnEnable() override;
    void OnDisable() override {}

    // The saved offers of the shown slots, in slot order.
    std::vector<StoreOffer> RestoreOffers();
    // Item widgets under itemsHolder, one per slot, given their offers.
    void ShowItems();
    void ClearHolder();

    std::vector<StoreOffer> itemsOnStore;
};

class NStoreController : public NStoreControllerBase {
public:
    // Replaces the store id as the key of the saved data.
    int32_t storeName = 0;

    int32_t GetPrefsKey() override { return storeName; }
    void SetUp() override;

protected:
    void OnEnable() override;
};
