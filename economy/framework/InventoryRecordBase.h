#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/framework/InventoryItemBase.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/ScriptableObject.h"

namespace Corvane::Inventory {

// One record asset: the item definitions of one inventory type, in authored order. Assets carry
// "$type": "InventoryRecordBase" and live under "InventoryRecord/".
class InventoryRecordBase : public engine::ScriptableObject {
public:
    bool autoUpdateOnSaveManager = false;
    std::vector<InventoryItemPersistentData> objectsAditionalVariables;
    std::vector<InventoryItemBase> inventoryObjects;
    eInventoryType inventoryType = eInventoryType::System;

    virtual bool IsItemUnlocked(int32_t itemId);
    virtual int32_t ItemAmmount(int32_t itemId);
    virtual int32_t GetTotalItems();
    virtual std::vector<InventoryItemBase*> GetUnlockedItems();
    virtual bool ItemGuidExists(const engine::Guid& g);
    virtual void AddAmmountToItem(int32_t ammount, InventoryItemBase& obj);
    virtual std::vector<InventoryItemBase*> GetItemsByIds(const std::vector<int32_t>& ids);
    virtual int32_t ItemsToShowAmmount();
    virtual std::vector<InventoryItemBase*> GetConsumableItems();
    virtual InventoryItemBase* GetItemById(int32_t id);
    virtual std::vector<InventoryItemBase*> GetUniqueUnpurchasedItems();
    int32_t GetTopId() const;

    std::vector<InventoryItemBase>& InventoryObjects() { return inventoryObjects; }
    std::vector<InventoryItemPersistentData>& ObjectsAditionalVariables() {
        return objectsAditionalVariables;
    }
    eInventoryType InventoryType() const { return inventoryType; }
};

// The registry of every record asset, loaded on first use and kept for the run. Look-up maps are
// built once; later loads do not rebuild them unless forced.
class InventoriesRecord {
public:
    static constexpr const char* kFolder = "InventoryRecord";

    std::vector<std::string> inventoryNames{"System", "Currency"};
    std::vector<std::string>& InventoryNames() { return inventoryNames; }

    // Loads when nothing is loaded yet or when forced; a folder without records leaves the list
    // as it was. Null while nothing was ever loaded.
    static const std::vector<std::shared_ptr<InventoryRecordBase>>* RefreshData(bool force);
    static std::vector<std::string> GetAllInventoryNames();
    static void MakeDictionary(bool force);
    static void MakeGUIDDictionary(bool force);
    static const std::vector<std::shared_ptr<InventoryRecordBase>>* GetInventoryList();
    static InventoryRecordBase* GetInventoryDictionary(eInventoryType type);
    static InventoryItemBase* GetItemFromInventoryTypeAndId(eInventoryType type, int32_t itemId);
    static InventoryItemBase* GetItemFromGUID(const engine::Guid& guid);
    static int32_t GetLastItemIdFromInventory(eInventoryType type);
};

// Where the authoring tools keep the records.
struct InventoryDefinitions {
    static constexpr const char* assetRoute = "Assets/Resources/InventoryRecord/{0}";
    static constexpr const char* inventoryRecordAssetName = "InventoriesRecord";
    static constexpr const char* assetFolder = "Assets/Resources/InventoryRecord";
    static constexpr const char* assetExtension = ".asset";
    static constexpr const char* singleInventoryName = "Inventory_{0}";
    static constexpr const char* enumAssetPath = "Assets/Resources/";
    static constexpr const char* enumName = "InventoryType";

    static std::string InventoriesAssetRoute();
    static std::string GetInventoryName(const std::string& name);
    static std::string GetInventoryPath(const std::string& name);
};

}  // namespace Corvane::Inventory

namespace Corvane::Inventory {
ENGINE_RECORD(InventoryRecordBase, autoUpdateOnSaveManager, objectsAditionalVariables, inventoryObjects,
              inventoryType)
}  // namespace Corvane::Inventory
