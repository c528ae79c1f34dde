#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "core/save/VariableBase.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"

// The handle through which a manager owns one saved value. It holds no value of its own: every
// read goes to the store (a record is parsed anew each time, so keep the record you work on and
// write it back after a change).
//
//     PersistentVariable<FarmDataEntity> saved_{"f8ac0938-6590-49c2-a4f6-d4e06693473c", "Farm",
//     "FarmDataEntity"}; PersistentVariable<int32_t> coins_{"Currency", "Coins"};   // found by name at first
//     use
//
//     std::optional<FarmDataEntity> farm = saved_.Value();       // none: nothing saved yet
//     saved_.SetValue(*farm);
//
// Plain types (int32_t, float, double, bool, std::string, engine::DateTime) read as themselves;
// records read as std::optional<T>.
template <Persistable T>
class PersistentVariable {
public:
    // By GUID text; a malformed token is a FormatException. The default is what reads give when
    // the definition asset has no such variable.
    PersistentVariable(std::string_view token, std::string collectionName, std::string variableName,
                       SavedValue<T> def = {})
        : collection_(std::move(collectionName)),
          name_(std::move(variableName)),
          defaultValue_(std::move(def)),
          idVariable_(engine::Guid::Parse(token)) {}

    // By collection and variable name; the GUID is looked up at first use.
    PersistentVariable(std::string collectionName, std::string variableName)
        : collection_(std::move(collectionName)), name_(std::move(variableName)), byName_(true) {}

    const std::string& Collection() const { return collection_; }
    const std::string& Name() const { return name_; }
    const SavedValue<T>& DefaultValue() const { return defaultValue_; }
    // The zero GUID while a by-name handle names no defined variable.
    const engine::Guid& IdVariable() const {
        if (byName_ && idVariable_.IsEmpty()) {
            if (SaveController* store = DuvorOvudoreva::SaveManager::SaveScritableFile())
                idVariable_ = store->GetVariableID(collection_, name_);
        }
        return idVariable_;
    }

    // The stored value, else the definition's default, else DefaultValue().
    SavedValue<T> Value() const {
        return DuvorOvudoreva::SaveManager::GetPersistentVariable<T>(IdVariable(), defaultValue_);
    }
    SavedValue<T> Value(bool& def) const {
        return DuvorOvudoreva::SaveManager::GetPersistentVariable<T>(IdVariable(), def, defaultValue_);
    }
    // Saved when the variable is defined and of this kind; the debounced write and the
    // variable's change event follow.
    void SetValue(const SavedValue<T>& value) {
        DuvorOvudoreva::SaveManager::SetPersistentVariable(IdVariable(), value);
    }

    // The definition; null when the variable is not defined.
    VariableBase* Body() const {
        return DuvorOvudoreva::SaveManager::GetPersistentVariableBase(IdVariable());
    }

    // The current text (stored or default); empty when the variable is not defined.
    std::string ToString() const {
        const VariableBase* body = Body();
        return body == nullptr ? std::string() : body->Value();
    }

    // Compares the current values.
    bool Equals(const PersistentVariable& other) const { return Value() == other.Value(); }
    bool Equals(const SavedValue<T>& value) const { return Value() == value; }

    size_t GetHashCode() const {
        const SavedValue<T> value = Value();
        if constexpr (SaveFormats::IsPlain<T>) {
            return std::hash<T>{}(value);
        } else if constexpr (std::is_same_v<T, genericClass>) {
            return value ? value->GetHashCode() : 0;
        } else {
            return value ? std::hash<std::string>{}(engine::JsonUtility::ToJson(*value)) : 0;
        }
    }

private:
    std::string collection_;
    std::string name_;
    SavedValue<T> defaultValue_{};
    mutable engine::Guid idVariable_;
    bool byName_ = false;
};
