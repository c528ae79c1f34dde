#pragma once

#include <optional>

#include "core/save/EditedVariableWatch.h"
#include "core/save/PersistentVariable.h"
#include "core/util/ManagerBase.h"
#include "economy/inventory/InventoryDataEntity.h"
#include "engine/base/Event.h"

class FarmObjectData;

// Owns the farm inventory for the whole run. Changes are made in memory on the live record;
// Sync writes the whole record to the save store (changes made without a Sync go along with the
// next one). While a products event is being raised, Syncs asked for by its handlers (each sale
// stand asks for one) are written once, as soon as the last handler has run, so the event costs
// one write however many listen, and the store holds what they show before the event returns.
class InventoryDataController : public ManagerBase {
public:
    static constexpr const char* kVariableId = "83fa9940-01f9-4804-9f6a-c87f7eac5641";
    static constexpr const char* kCollection = "SNY_Inventory";
    static constexpr const char* kVariableName = "InventoryDataEntity";

    // Argument: the definition whose units changed; null when the caller names none.
    engine::Event<void(FarmObjectData*)> OnProductsUpdate;
    engine::Event<void()> OnUpdateInventoryData;

    // Created, and loaded, on first use on an object of its own that survives scene loads.
    static InventoryDataController* Instance();

    void LoadMyInventoryData();

    // The live record; before a load, a starting inventory that is held but not stored.
    InventoryDataEntity& MyInventoryData();

    // The stored record, read anew (a first run stores the starting inventory first).
    InventoryDataEntity savedInventoryData();
    void savedInventoryData(const InventoryDataEntity& record);

    // Stores the live record, then raises OnUpdateInventoryData; inside a products event, once
    // at its end.
    void Sync();
    // Stores without raising.
    void _sync();

    void SendProductsUpdateEvent(FarmObjectData* farmObject);

private:
    PersistentVariable<InventoryDataEntity>& Handle();

    std::optional<PersistentVariable<InventoryDataEntity>> handle_;
    std::optional<InventoryDataEntity> live_;
    std::optional<EditedVariableWatch> editWatch_;
    // Products events being raised (a handler may raise another) and whether one of their
    // handlers asked for a Sync.
    int raisingProducts_ = 0;
    bool syncAsked_ = false;
};
