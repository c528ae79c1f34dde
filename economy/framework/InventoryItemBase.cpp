/*
 * Gives store items their save identity and moves their owned amounts in and out of the save
 * store. The constructors write a GUID as text into smidSerializable, the SaveManagerId accessors
 * parse it back, and that GUID is the key the amount methods hand to SaveManager. No amount is
 * cached here, so each read goes to the store. The composite names are plain text built from type,
 * id and name and play no part in that lookup.
 */
#include "economy/framework/InventoryItemBase.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/save/SaveManager.h"

namespace Corvane::Inventory {

std::string InventoryTypeName(eInventoryType type) {
    switch (type) {
        case eInventoryType::System:
            return "System";
        case eInventoryType::Inventory:
            return "Inventory";
        case eInventoryType::Currency:
            return "Currency";
        case eInventoryType::Items:
            return "Items";
    }
    // Reached by a number cast to the enum without a matching name, so such types still get
    // distinct prefixes: 7 gives "7_2_Apple".
    return std::to_string(static_cast<int32_t>(type));
}

namespace {
// Only an empty text is rewritten in place; a text that does not parse is left as it is and merely
// yields the zero GUID.
engine::Guid ParsedOrZero(std::string& text) {
    if (text.empty()) text = engine::Guid::Empty.ToString();
    engine::Guid parsed;
    if (!engine::Guid::TryParse(text, parsed)) return engine::Guid::Empty;
    return parsed;
}
}  // namespace

InventoryItemPersistentData::InventoryItemPersistentData(TypeData type, std::string varName,
                                                         std::string defaultValue)
    : type(type), varName(std::move(varName)), defaultValue(std::move(defaultValue)) {}

engine::Guid InventoryItemPersistentData::Smid() { return ParsedOrZero(smidSerializable); }

void InventoryItemPersistentData::Smid(const engine::Guid& value) { smidSerializable = value.ToString(); }

std::string InventoryItemPersistentData::GetSMName(eInventoryType invType) const {
    return InventoryTypeName(invType) + "_" + varName;
}

// Id and object name are part of the result because items can share an extra variable: Items, 2,
// Apple and level give "Items_2_Apple_level".
std::string InventoryItemPersistentData::GetExtraVariableName(const InventoryItemBase& prefixItem) const {
    return InventoryTypeName(prefixItem.type) + "_" + std::to_string(prefixItem.id) + "_" +
           prefixItem.objectName + "_" + varName;
}

// Makes a fresh save key each time; to reach an amount already saved, pass its GUID to the
// overload below. The type stays System until it is set.
InventoryItemBase::InventoryItemBase(int32_t id, std::string objectName, int32_t topAmmountLimit)
    : InventoryItemBase(id, std::move(objectName), topAmmountLimit, engine::Guid::NewGuid()) {}

InventoryItemBase::InventoryItemBase(int32_t id, std::string objectName, int32_t topAmmountLimit,
                                     const engine::Guid& guid)
    : id(id), objectName(std::move(objectName)), topAmmountLimit(topAmmountLimit) {
    SaveManagerId(guid);
}

InventoryItemBase::InventoryItemBase(eInventoryType type, int32_t id, std::string objectName,
                                     int32_t topAmmountLimit, std::string sprite)
    : type(type),
      id(id),
      objectName(std::move(objectName)),
      topAmmountLimit(topAmmountLimit),
      sprite(std::move(sprite)) {
    SaveManagerId(engine::Guid::NewGuid());
}

engine::Guid InventoryItemBase::SaveManagerId() { return ParsedOrZero(smidSerializable); }

// Cannot fill in an empty text as the other overload does, but returns the same GUID.
// GetUnitsFromSaveManager is const and takes this path.
engine::Guid InventoryItemBase::SaveManagerId() const {
    engine::Guid parsed;
    if (smidSerializable.empty() || !engine::Guid::TryParse(smidSerializable, parsed))
        return engine::Guid::Empty;
    return parsed;
}

void InventoryItemBase::SaveManagerId(const engine::Guid& value) { smidSerializable = value.ToString(); }

int32_t InventoryItemBase::GetUnitsFromSaveManager() const {
    return ::DuvorOvudoreva::SaveManager::GetPersistentVariable<int32_t>(SaveManagerId(), 0);
}

void InventoryItemBase::AddPersistent(int32_t adition) {
    const engine::Guid guid = SaveManagerId();
    if (!::DuvorOvudoreva::SaveManager::ExistPersistentVariable(guid)) return;
    const int64_t sum = static_cast<int64_t>(GetUnitsFromSaveManager()) + adition;
    // The bounds are those of int32_t, not topAmmountLimit: 2147483647 plus 5 stays 2147483647.
    const int64_t kept =
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    ::DuvorOvudoreva::SaveManager::SetPersistentVariable(guid, static_cast<int32_t>(kept));
}

std::string InventoryItemBase::VariableCompositeName(bool /*force*/) {
    variableCompositeName = InventoryTypeName(type) + "_" + std::to_string(id) + "_" + objectName;
    return variableCompositeName;
}

}  // namespace Corvane::Inventory
