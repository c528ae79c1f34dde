#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/PersistentTypeData.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"

// The item layer of the generic store framework. An item's owned amount is not in its asset: it
// is one integer variable of the save store, addressed by the item's own GUID.
namespace Corvane::Inventory {

enum class eInventoryType : int32_t { System = 0, Inventory = 1, Currency = 2, Items = 3 };
enum class eVariableStatus : int32_t { NotSaved = 0, Saved = 1, Conflict = 2 };

// "System", "Inventory", "Currency", "Items"; the number as text for any other value.
std::string InventoryTypeName(eInventoryType type);

// One further saved variable every item of a record carries.
class InventoryItemPersistentData {
public:
    using TypeData = PersistentTypeData::TypeData;

    TypeData type = TypeData::Int;
    std::string varName;
    std::string defaultValue;
    bool boolValue = false;
    std::string smidSerializable;

    InventoryItemPersistentData() = default;
    InventoryItemPersistentData(TypeData type, std::string varName, std::string defaultValue);

    // An empty text first becomes the all-zero GUID's, and stays so.
    engine::Guid Smid();
    void Smid(const engine::Guid& value);
    TypeData Type() const { return type; }
    const std::string& VarName() const { return varName; }

    // "Items_level" for the type Items and the name level.
    std::string GetSMName(eInventoryType invType) const;
    std::string GetExtraVariableName(const class InventoryItemBase& prefixItem) const;
};

class InventoryItemBase {
public:
    eInventoryType type = eInventoryType::System;
    int32_t baseAmmount = 0;
    int32_t id = 0;
    std::string objectName;
    std::string description;
    // 1 marks a unique item, more a consumable one.
    int32_t topAmmountLimit = 1;
    std::string sprite;            // picture path, as Sprite::Load takes it
    std::string worldSprite;       // the same for the world
    std::string smidSerializable;  // the save GUID as text; what an asset stores
    eVariableStatus variableStatus = eVariableStatus::NotSaved;
    std::vector<InventoryItemPersistentData> extraVariables;

    InventoryItemBase() = default;
    InventoryItemBase(int32_t id, std::string objectName, int32_t topAmmountLimit);
    InventoryItemBase(int32_t id, std::string objectName, int32_t topAmmountLimit, const engine::Guid& guid);
    InventoryItemBase(eInventoryType type, int32_t id, std::string objectName, int32_t topAmmountLimit,
                      std::string sprite);

    int32_t Id() const { return id; }
    eInventoryType Type() const { return type; }
    int32_t BaseAmmount() const { return baseAmmount; }
    const std::string& ObjectName() const { return objectName; }
    const std::string& Description() const { return description; }
    const std::string& Sprite() const { return sprite; }
    const std::string& WorldSprite() const { return worldSprite; }
    int32_t TopAmmountLimit() const { return topAmmountLimit; }
    eVariableStatus VariableStatus() const { return variableStatus; }
    void VariableStatus(eVariableStatus value) { variableStatus = value; }
    std::vector<InventoryItemPersistentData>& ExtraVariables() { return extraVariables; }

    // The GUID the amount is saved under; an empty text first becomes the all-zero GUID's.
    engine::Guid SaveManagerId();
    engine::Guid SaveManagerId() const;
    void SaveManagerId(const engine::Guid& value);

    // The owned amount: 0 when the save store defines no variable with this GUID.
    int32_t GetUnitsFromSaveManager() const;
    bool IsUnlocked() const { return GetUnitsFromSaveManager() != 0; }
    // Adds in 64 bits and keeps the sum within the int range, so a large gift never wraps to a
    // negative amount. An amount may still go below zero (and then counts as unlocked). Nothing is
    // written for an item whose variable is not defined.
    void AddPersistent(int32_t adition);

    // "Items_2_Apple": type name, id and name; rebuilt on every call.
    std::string VariableCompositeName(bool force);
    std::string GetVariableCompositeName() { return VariableCompositeName(false); }

    InventoryItemBase Clone() const { return *this; }

private:
    std::string variableCompositeName;
};

}  // namespace Corvane::Inventory

namespace Corvane::Inventory {
ENGINE_RECORD(InventoryItemPersistentData, type, varName, defaultValue, boolValue, smidSerializable)
ENGINE_RECORD(InventoryItemBase, type, baseAmmount, id, objectName, description, topAmmountLimit, sprite,
              worldSprite, smidSerializable, variableStatus, extraVariables)
}  // namespace Corvane::Inventory
