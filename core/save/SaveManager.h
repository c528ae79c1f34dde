#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/save/PersistentTypeData.h"
#include "core/save/SaveFormats.h"
#include "core/save/VarOwner.h"
#include "core/save/VariableBase.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"

class SaveController;

namespace DuvorOvudoreva {

namespace save_detail {
template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
}  // namespace save_detail

// The static facade through which the whole game reads and writes its persistent variables.
// The first use loads the definitions ("SaveManager/CollectionsNew"), the player's values
// ("CollectionN") and migrates the previous format once; a stored text that is no text of its
// variable's type is named in an error there and cleared (the damaged table is kept aside
// first), whether or not anything reads it during the run. Writes stay in memory and reach the
// preferences 3 s after the last of a run of writes, or at once when the game pauses, loses
// focus or quits.
//
// Addressing: by GUID, by (collection, variable), or by one text: "Collection:Variable" (more
// pieces after a second ':' are ignored) or, without ':', the GUID text exactly as authored.
// Reads give the stored value, else the definition's default (def = true), else the caller's
// default when no such variable is defined (def = true). Writes happen only into a defined
// variable of the same kind (records into record variables, plain values into the others).
class SaveManager {
public:
    static constexpr std::string_view idToDelete = "ToDelete";
    static constexpr std::string_view CollectionPlayerPref = "CollectionN";
    static constexpr std::string_view OldSavePlayerPref = "Collection";
    static constexpr std::string_view OldSaveBackup = "OldCollection";
    // Where earlier versions kept a damaged "CollectionN"; a copy found there is moved to a file
    // of its own (see DamagedSaveCopies), as every damaged table now is.
    static constexpr std::string_view DamagedSavePlayerPref = "CollectionN_Damaged";
    // The largest table read or written. The preferences file escapes it once more (at most
    // doubling it) and its own cap leaves room for that.
    static constexpr size_t kMaxTableBytes = size_t{24} << 20;
    static constexpr std::string_view DefinitionAssetPath = "SaveManager/CollectionsNew";
    static constexpr std::string_view OldDefinitionAssetPath = "SaveManager/Collections";

    static inline engine::Event<void()> OnNewSaveFileCreated;
    static inline engine::Event<void(VarOwner)> OnNewVariableAdded;
    static inline engine::Event<void(VarOwner)> OnNewVariablesAdded;
    static inline engine::Event<void()> OnSaveFileReInitialized;
    // Raised after a tool wrote values behind the game's back (the QA variable editor), with the
    // GUIDs it wrote: whoever holds one of them in memory reads it again, so its next write keeps
    // the edit.
    static inline engine::Event<void(const std::vector<engine::Guid>&)> OnVariablesEdited;

    // ---- start-up and persistence ----
    static bool Initialized();
    static void Initialize();
    static void StartCollections();
    // Loads the definition asset anew and reloads the table: values not written yet are lost.
    static void RestartCollection();
    static void Deserialize();
    // Writes the whole table to "CollectionN" (the preferences file follows on its own
    // schedule) and clears `dirty`.
    static void Serialize();
    static std::shared_ptr<SaveController> GetSaveFileDefinition();
    // The store's own controller (a copy of the asset holding the player's values); null when
    // the definition asset is missing.
    static SaveController* SaveScritableFile();
    static bool ExistCollection(std::string_view name);

    // ---- typed reads ----
    // A stored text that does not read as the variable's own type is damage: logged as an
    // error, the table kept aside (once a run), and answered with the default (def = true), so a
    // damaged value never stops the manager that reads it. Read as another type, it is only
    // logged and answered with the default. A record is read member by member: a member that
    // cannot be read keeps its default and is named in an error (the table is kept aside just
    // the same), and the rest of the record is answered.
    template <Persistable T>
    static SavedValue<T> GetPersistentVariable(const engine::Guid& id, const SavedValue<T>& defaultValue) {
        bool def = false;
        return GetPersistentVariable<T>(id, def, defaultValue);
    }
    template <Persistable T>
    static SavedValue<T> GetPersistentVariable(const engine::Guid& id, bool& def,
                                               const SavedValue<T>& defaultValue) {
        return Read<T>(GetPersistentVariableBase(id), def, defaultValue);
    }
    template <Persistable T>
    static SavedValue<T> GetPersistentVariable(std::string_view collection, std::string_view name,
                                               const SavedValue<T>& defaultValue) {
        bool def = false;
        return GetPersistentVariable<T>(collection, name, def, defaultValue);
    }
    template <Persistable T>
    static SavedValue<T> GetPersistentVariable(std::string_view collection, std::string_view name, bool& def,
                                               const SavedValue<T>& defaultValue) {
        return Read<T>(GetPersistentVariableBase(collection, name), def, defaultValue);
    }
    template <Persistable T>
    static SavedValue<T> GetPersistentVariable(std::string_view text, const SavedValue<T>& defaultValue) {
        bool def = false;
        return GetPersistentVariable<T>(text, def, defaultValue);
    }
    template <Persistable T>
    static SavedValue<T> GetPersistentVariable(std::string_view text, bool& def,
                                               const SavedValue<T>& defaultValue) {
        return Read<T>(GetPersistentVariableBase(text), def, defaultValue);
    }

    // ---- typed writes ----
    // The value is a plain type, a record, a std::optional of a record (none writes the empty
    // text) or text. Nothing is written to an undefined variable (a warning names the address:
    // a value the definition asset lacks would otherwise be lost without a trace) or to one of
    // the other kind.
    template <class V>
    static void SetPersistentVariable(const engine::Guid& id, const V& value) {
        VariableBase* variable = GetPersistentVariableBase(id);
        if (variable == nullptr) return ReportUndefinedWrite(id.ToString());
        Write(variable, value);
    }
    template <class V>
    static void SetPersistentVariable(std::string_view collection, std::string_view name, const V& value) {
        VariableBase* variable = GetPersistentVariableBase(collection, name);
        if (variable == nullptr)
            return ReportUndefinedWrite(std::string(collection) + ":" + std::string(name));
        Write(variable, value);
    }
    template <class V>
    static void SetPersistentVariable(std::string_view text, const V& value) {
        VariableBase* variable = GetPersistentVariableBase(text);
        if (variable == nullptr) return ReportUndefinedWrite(std::string(text));
        Write(variable, value);
    }

    // ---- definitions ----
    static VariableBase* GetPersistentVariableBase(const engine::Guid& id);
    static VariableBase* GetPersistentVariableBase(std::string_view collection, std::string_view name);
    static VariableBase* GetPersistentVariableBase(std::string_view text);
    static bool ExistPersistentVariable(const engine::Guid& id);
    static bool ExistPersistentVariable(std::string_view collection, std::string_view name);
    static bool ExistPersistentVariable(std::string_view text);

    // ---- global values (not saved) ----
    template <class T>
    static void SetGlobalVar(std::string_view name, T value) {
        if constexpr (std::is_convertible_v<T, std::string_view> && !std::is_same_v<T, std::string> &&
                      !std::is_same_v<T, std::nullptr_t>) {
            // A pointer into the caller's text would dangle; keep a copy.
            SetGlobalVar(name, std::string(std::string_view(value)));
            return;
        }
        Initialize();
        GlobalVar held;
        if constexpr (!std::is_same_v<T, std::nullptr_t>) {
            held.text = TextOf(value);
            held.value = std::move(value);
        }
        GlobalVars().insert_or_assign(std::string(name), std::move(held));
    }
    // The default when the name is absent, T's zero value when the held value is none; a held
    // value of another type is an InvalidOperationException.
    template <class T>
    static T GetGlobalVar(std::string_view name, T defaultValue) {
        Initialize();
        auto it = GlobalVars().find(name);
        if (it == GlobalVars().end()) return defaultValue;
        if (!it->second.value.has_value()) return T{};
        if (const T* held = std::any_cast<T>(&it->second.value)) return *held;
        throw engine::InvalidOperationException("The global value \"" + std::string(name) +
                                                "\" holds another type than the one asked for");
    }
    static std::optional<std::string> GetStringGlobalVar(std::string_view name);
    static std::optional<std::type_index> GetGlobalType(std::string_view name);
    static bool ExistVar(std::string_view name);

    // Raises OnNewVariablesAdded with SaveManagerCode.
    static void VariablesFromCodeUpdated();

    // ---- backups (QA snapshots) ----
    // The text of "CollectionN"; pending changes are written first, so a backup holds them all.
    static std::string MakeBackup();
    static std::string ExportSave();
    // Stores the text as "CollectionN", flushes, reloads, loads the boot scene and quits. A
    // text that is not a saved table is refused with an error and changes nothing.
    static bool RestoreBackup(std::string_view text);

    // ---- previous format ----
    // Migrates "Collection" once (pending while the old definition asset is missing).
    static void OldSave();
    static bool CheckCollection();
    // Puts "OldCollection" back under "Collection" so that the next start migrates it again.
    static void RestoreOldSave();

    // ---- variable operations and search (QA tools, redeem replies) ----
    enum class VarOperations : int32_t {
        Default = -1,
        Assign = 0,
        Negate = 1,
        Add = 2,
        Subtract = 3,
        Multiply = 4,
        Divide = 5,
        Module = 6,
    };

    struct OperationOnVariable {
        std::string idVariable;
        std::string value;
        VarOperations operation = VarOperations::Assign;

        // The zero GUID when idVariable is not a GUID.
        engine::Guid guidVariable() const {
            engine::Guid id;
            engine::Guid::TryParse(idVariable, id);
            return id;
        }

        ENGINE_RECORD_INTRUSIVE(OperationOnVariable, idVariable, value, operation)
    };

    struct OperationsOnVariables {
        std::vector<OperationOnVariable> Variables;

        ENGINE_RECORD_INTRUSIVE(OperationsOnVariables, Variables)
    };

    // One operation on one variable. False, with nothing changed, when the operation does not
    // suit the variable's type, the operand does not convert to it (Assign), or an Int result
    // is not representable. A current text or operand that is not a number is an exception.
    static bool ApplyOperation(VariableBase& variable, const OperationOnVariable& operation);
    // Applies each operation in order; true only when every one was applied.
    static bool VariablesAssimilation(const std::vector<OperationOnVariable>& operations);
    static bool JSONAssimilation(std::string_view text);

    // "Collection:Name" of the variables whose names match the key (for the variable
    // editor): "Coll:Var" searches inside the collection named Coll, any other key searches every
    // collection and variable name. Letter case is ignored; `type` none lists every type.
    static std::vector<std::string> GetPersistentVariableMatchWith(std::string_view key,
                                                                   bool CoincideOnlyAtStart,
                                                                   std::optional<std::type_index> type);
    // ("Collection:Name", GUID text) for every variable of that value type (none: all), by
    // collection and then variable order.
    static std::vector<std::pair<std::string, std::string>> GetAllVariablesKeys(
        std::optional<std::type_index> type);

    // ---- the store's date formats, for the game clock ----
    static std::string FormatDate(const engine::DateTime& date) { return SaveFormats::FormatDate(date); }
    static engine::DateTime ParseDate(std::string_view text) { return SaveFormats::ParseDate(text); }

    // The debounce's hand-over: writes the table unless the store was reset meanwhile.
    static void SerializeIfStarted();

private:
    struct GlobalVar {
        std::any value;
        std::function<std::optional<std::string>()> text;
    };
    static std::map<std::string, GlobalVar, std::less<>>& GlobalVars();

    template <class T>
    static std::function<std::optional<std::string>()> TextOf(const T& value) {
        if constexpr (SaveFormats::IsPlain<T>) {
            return [value] { return std::optional<std::string>(SaveFormats::ToText(value)); };
        } else if constexpr (engine::JsonRecord<T>) {
            return [value] { return std::optional<std::string>(engine::JsonUtility::ToJson(value)); };
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return [text = std::string(std::string_view(value))] { return std::optional<std::string>(text); };
        } else {
            return [] { return std::optional<std::string>(typeid(T).name()); };
        }
    }

    template <Persistable T>
    static SavedValue<T> Read(const VariableBase* variable, bool& def, const SavedValue<T>& fallback) {
        if (variable == nullptr) {
            def = true;
            return fallback;
        }
        try {
            std::vector<std::string> unread;
            SavedValue<T> value = variable->GetValueMemberwise<T>(def, unread);
            if (!unread.empty()) ReportPartlyRead(*variable, unread);
            return value;
        } catch (const std::exception& e) {
            ReportUnreadable(*variable, e.what(), variable->ValidateType<T>());
        }
        def = true;
        try {
            return variable->GetDefaultValue<T>();
        } catch (const std::exception&) {
            return fallback;
        }
    }

    template <class T>
    static bool Fits(const VariableBase& variable) {
        const bool recordValue = !SaveFormats::IsPlain<T>;
        const bool recordVariable = variable.IdType() == PersistentTypeData::TypeData::Null;
        return recordValue == recordVariable && !variable.IdVariable().IsEmpty();
    }

    template <class V>
    static void Write(VariableBase* variable, const V& value) {
        if constexpr (std::is_convertible_v<const V&, std::string_view> && !std::is_same_v<V, std::string>) {
            Write(variable, std::string(std::string_view(value)));
        } else {
            if (variable == nullptr) return;
            if constexpr (save_detail::kIsOptional<V>) {
                using R = typename V::value_type;
                static_assert(Persistable<R> && !SaveFormats::IsPlain<R>,
                              "only records can be saved as none");
                if (Fits<R>(*variable)) variable->SetValue(value);
            } else {
                static_assert(Persistable<V>, "a persistent value is a plain type, a record or genericClass");
                if (Fits<V>(*variable)) variable->SetValue(value);
            }
        }
    }

    static void ReportUnreadable(const VariableBase& variable, const std::string& why, bool asOwnType);
    // Some members of a saved record could not be read: each is named in an error and the table
    // is kept aside, as for an unreadable value.
    static void ReportPartlyRead(const VariableBase& variable, const std::vector<std::string>& unread);
    static void ReportUndefinedWrite(const std::string& address);
};

}  // namespace DuvorOvudoreva
