#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/save/PersistentTypeData.h"
#include "core/save/SaveFormats.h"
#include "core/save/UserVariableBase.h"
#include "core/save/VarOwner.h"
#include "core/util/genericClass.h"
#include "engine/base/Debug.h"
#include "engine/base/Event.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"

class Collection;
class VariableRev;

// The types a persistent variable can hold: the six plain types, data records (saved as one
// JSON object) and genericClass (a text kept as it is).
template <class T>
concept Persistable = SaveFormats::IsPlain<T> || engine::JsonRecord<T> || std::same_as<T, genericClass>;

// What a read gives: plain types as themselves, records as a record or none (the empty text).
template <class T>
using SavedValue = std::conditional_t<SaveFormats::IsPlain<T>, T, std::optional<T>>;

// The definition of one persistent variable together with access to its current value.
class VariableBase {
public:
    using TypeData = PersistentTypeData::TypeData;
    using VariableEvent = engine::Event<void()>;

    VariableBase() = default;
    VariableBase(std::string id, std::string name, std::string collection, VarOwner owner, TypeData type,
                 std::string defaultText, std::string descriptionText = {});
    virtual ~VariableBase() = default;
    VariableBase(const VariableBase&) = default;
    VariableBase& operator=(const VariableBase&) = default;

    virtual int CompareTo(const VariableBase& other) const;
    virtual TypeData IdType() const { return idType; }
    virtual const std::string& NameVariable() const { return nameVariable; }
    virtual const std::string& Description() const { return description; }
    virtual const std::string& NameCollection() const { return nameCollection; }

    // Parsed once and kept; the zero GUID when the authored text is not a GUID.
    const engine::Guid& IdVariable() const;
    const std::string& StringIdVariable() const { return idVariable; }
    const std::string& DefaultValue() const { return defaultValue; }
    VarOwner Owner() const { return owner; }
    // "Collection:Name".
    std::string FullPath() const { return nameCollection + ":" + nameVariable; }
    // The store's collection of that name, null when there is none.
    ::Collection* Collection() const;
    // The value type of the type code (records are text), looked up once.
    std::optional<std::type_index> DataType() const;

    // The stored text, or the default text when the player never wrote one.
    std::string Value() const;
    // Stores the text as it is, then tells the listeners.
    void SetValueText(std::string text);
    // Whether the value table holds a text for this variable.
    bool saved() const;

    // The value as T: records from their JSON text (the empty text is none; plain T then gives
    // its zero value), plain types under the store's formats. A text that does not read as T is
    // an exception (FormatException, OverflowException or ArgumentException).
    template <Persistable T>
    SavedValue<T> GetValue() const {
        return TextTo<T>(Value());
    }
    // The same; `def` tells whether the default text was used.
    template <Persistable T>
    SavedValue<T> GetValue(bool& def) const {
        def = !saved();
        return GetValue<T>();
    }
    // GetValue for the store's typed reads: a record is read member by member, so one damaged
    // member does not cost the whole record. The members that could not be read keep their
    // defaults and their errors are listed in `unread`; a text that is no JSON object at all is
    // still an exception.
    template <Persistable T>
    SavedValue<T> GetValueMemberwise(bool& def, std::vector<std::string>& unread) const {
        def = !saved();
        return TextTo<T>(Value(), &unread);
    }
    template <Persistable T>
    SavedValue<T> GetDefaultValue() const {
        return TextTo<T>(defaultValue);
    }

    template <Persistable T>
    bool ValidateType() const {
        return PersistentTypeData::GetEnumFromType<T>() == idType;
    }

    // A value of the variable's own type is written in its text form. Another plain type is
    // converted to the variable's type first and the converted value's text is written, so
    // typed reads keep working; a value that cannot be cast to that type is logged and dropped,
    // and a failed conversion (not a number, out of range) throws and writes nothing.
    template <Persistable T>
    void SetValue(const T& value) {
        if (ValidateType<T>()) {
            if constexpr (SaveFormats::IsPlain<T>) {
                SetValueText(SaveFormats::ToText(value));
            } else if constexpr (std::same_as<T, genericClass>) {
                SetValueText(value.value);
            } else {
                SetValueText(engine::JsonUtility::ToJson(value));
            }
            return;
        }
        engine::Debug::LogWarning("The type dont match in " + nameVariable);
        if constexpr (SaveFormats::IsPlain<T>) {
            if (auto text = SaveFormats::ConvertText(value, idType)) {
                SetValueText(std::move(*text));
                return;
            }
        }
        engine::Debug::LogError("Invalid Cast in " + nameVariable + "!!!");
    }
    // No record: the empty text.
    template <Persistable T>
    requires(!SaveFormats::IsPlain<T>) void SetValue(const std::optional<T>& value) {
        if (value) {
            SetValue(*value);
        } else if (ValidateType<T>()) {
            SetValueText(std::string());
        } else {
            engine::Debug::LogWarning("The type dont match in " + nameVariable);
            engine::Debug::LogError("Invalid Cast in " + nameVariable + "!!!");
        }
    }
    void SetValue(const char* text) { SetValue(std::string(text)); }

    // Raised after every write.
    void AddListener(VariableEvent::Handler handler) { ChangeVariableEvent += std::move(handler); }
    void RemoveListener(const VariableEvent::Handler& handler) { ChangeVariableEvent -= handler; }

    // A new stored element holding the GUID text and the default text.
    explicit operator UserVariableBase() const { return UserVariableBase(idVariable, defaultValue); }
    VariableRev GetVariableRev() const;

    // All seven authored fields.
    bool Equals(const VariableBase& other) const;
    bool operator==(const VariableBase& other) const { return Equals(other); }
    size_t GetHashCode() const;

    // Authored, in order.
    std::string idVariable;
    std::string nameVariable;
    std::string description;
    std::string nameCollection;
    VarOwner owner = VarOwner::System;
    TypeData idType = TypeData::Int;
    std::string defaultValue;

    VariableEvent ChangeVariableEvent;

private:
    template <Persistable T>
    SavedValue<T> TextTo(const std::string& text, std::vector<std::string>* unread = nullptr) const {
        if (idType == TypeData::Null) {
            if (text.empty()) return SavedValue<T>{};
            if constexpr (std::same_as<T, genericClass>) {
                return genericClass(text);
            } else if constexpr (engine::JsonRecord<T>) {
                if (unread != nullptr) return engine::JsonUtility::FromJsonMemberwise<T>(text, *unread);
                return engine::JsonUtility::FromJson<T>(text);
            } else {
                throw engine::ArgumentException("Invalid Cast in " + nameVariable + ": it holds a record");
            }
        }
        if constexpr (SaveFormats::IsPlain<T>) {
            return SaveFormats::FromText<T>(text);
        } else {
            throw engine::ArgumentException("Invalid Cast in " + nameVariable + ": it holds no record");
        }
    }

    mutable bool guidParsed_ = false;
    mutable engine::Guid guidVariable_;
};

ENGINE_RECORD(VariableBase, idVariable, nameVariable, description, nameCollection, owner, idType,
              defaultValue)
