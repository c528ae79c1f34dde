/*
 * Binds an authored variable definition to the value the save store holds for it. Reads and writes
 * fetch the store anew on each call and find the value by the parsed GUID, not by name. A read
 * falls back to the authored default; a write goes to the store first and then to the listeners.
 * Comparison, equality and hashing use authored fields alone, so the stored value plays no part in
 * them.
 */
#include "core/save/VariableBase.h"

#include <functional>

#include "core/save/Collection.h"
#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "core/save/VariableRev.h"

VariableBase::VariableBase(std::string id, std::string name, std::string collection, VarOwner ownerKind,
                           TypeData type, std::string defaultText, std::string descriptionText)
    : idVariable(std::move(id)),
      nameVariable(std::move(name)),
      description(std::move(descriptionText)),
      nameCollection(std::move(collection)),
      owner(ownerKind),
      idType(type),
      defaultValue(std::move(defaultText)) {}

int VariableBase::CompareTo(const VariableBase& other) const {
    // Compares the texts, so one GUID written in two letter cases counts as two different ids
    // here.
    const int c = idVariable.compare(other.idVariable);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

const engine::Guid& VariableBase::IdVariable() const {
    // Set idVariable before the first call: the outcome, even a failed parse, is kept, and a later
    // change of the text is not picked up.
    if (!guidParsed_) {
        engine::Guid::TryParse(idVariable, guidVariable_);
        guidParsed_ = true;
    }
    return guidVariable_;
}

::Collection* VariableBase::Collection() const {
    SaveController* store = DuvorOvudoreva::SaveManager::SaveScritableFile();
    return store == nullptr ? nullptr : store->Collections.GetCollection(nameCollection);
}

std::optional<std::type_index> VariableBase::DataType() const {
    return PersistentTypeData::GetTypeFromEnum(idType);
}

std::string VariableBase::Value() const {
    SaveController* store = DuvorOvudoreva::SaveManager::SaveScritableFile();
    if (store != nullptr) {
        // Only a null pointer means "never written"; a stored empty text is returned as it is and
        // hides the default.
        if (const std::string* text = store->GetVariableValue(IdVariable())) return *text;
    }
    return defaultValue;
}

void VariableBase::SetValueText(std::string text) {
    SaveController* store = DuvorOvudoreva::SaveManager::SaveScritableFile();
    if (store == nullptr) return;
    if (IdVariable().IsEmpty()) {
        // The zero GUID would collect the values of every malformed definition in one entry.
        engine::Debug::LogError("The variable " + FullPath() + " has no valid GUID (\"" + idVariable +
                                "\"); its value is not saved");
        return;
    }
    // The store is written before the event, so a listener that calls Value() reads the new text.
    store->SetVariableValue(IdVariable(), std::move(text));
    ChangeVariableEvent.Invoke();
}

bool VariableBase::saved() const {
    SaveController* store = DuvorOvudoreva::SaveManager::SaveScritableFile();
    return store != nullptr && store->GetVariableValue(IdVariable()) != nullptr;
}

VariableRev VariableBase::GetVariableRev() const {
    return VariableRev(nameVariable, defaultValue, idType, nameCollection, description, IdVariable());
}

bool VariableBase::Equals(const VariableBase& other) const {
    return idVariable == other.idVariable && nameVariable == other.nameVariable &&
           nameCollection == other.nameCollection && idType == other.idType && owner == other.owner &&
           defaultValue == other.defaultValue && description == other.description;
}

size_t VariableBase::GetHashCode() const {
    size_t hash = 17;
    // Order counts, since the running hash is multiplied by 31 before each addition: the first
    // step gives 17 * 31 + h = 527 + h. Mix in only fields that Equals compares, or equal
    // definitions could hash differently.
    auto mix = [&hash](size_t h) { hash = hash * 31 + h; };
    mix(std::hash<std::string>{}(idVariable));
    mix(std::hash<std::string>{}(nameVariable));
    mix(std::hash<std::string>{}(nameCollection));
    mix(std::hash<int32_t>{}(static_cast<int32_t>(idType)));
    mix(std::hash<int32_t>{}(static_cast<int32_t>(owner)));
    mix(std::hash<std::string>{}(defaultValue));
    mix(std::hash<std::string>{}(description));
    return hash;
}
