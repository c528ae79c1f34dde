#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/save/CollectionController.h"
#include "core/save/UserVariableBase.h"
#include "core/save/VarOwner.h"
#include "core/save/VariableBase.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/ThreadTimer.h"

// The store's definition asset together with the player's values: the authored variables and
// collections, the table of value texts, the dirty flag and the debounce of the write.
class SaveController {
public:
    // The player's values, in the order each variable was first written (or as loaded).
    std::vector<UserVariableBase> UserValuesCollection;
    std::unordered_map<engine::Guid, size_t> UserValuesCollectionID;
    // Authored, in authored order.
    std::vector<VariableBase> Variables;
    std::unordered_map<engine::Guid, size_t> VariablesId;
    std::map<std::string, size_t, std::less<>> VariablesStringId;  // GUID text exactly as authored
    CollectionController Collections;

    // True while the table holds values that are not in the preferences yet. Main thread only.
    static inline bool dirty = false;
    static constexpr double saveVarTimer = 3000;  // ms of quiet before the table is written
    // The debounce restarts on every write, so a steady stream of writes would never reach the
    // preferences: the table is handed over at the latest this long after the first write not
    // handed over yet.
    static constexpr double saveVarMaxWait = 10000;

    // Replaces the entry's text or appends a new entry, marks the table dirty and restarts the
    // 3 s debounce (and starts the 10 s longest wait, when it is not running yet).
    void SetVariableValue(const engine::Guid& id, std::string text);
    // The entry's text; null when the GUID has no entry or the entry holds no text.
    const std::string* GetVariableValue(const engine::Guid& id) const;

    VariableBase* GetVariable(const engine::Guid& id);
    VariableBase* GetVariable(std::string_view idText);
    bool ExistVariable(const engine::Guid& id) const { return VariablesId.contains(id); }
    bool ExistVariable(std::string_view idText) const {
        return VariablesStringId.find(idText) != VariablesStringId.end();
    }
    // The zero GUID when no collection has that name or the variable is not in it.
    engine::Guid GetVariableID(std::string_view collection, std::string_view name) const;

    std::vector<VariableBase*> VariablesFromOwner(VarOwner owner);
    std::vector<engine::Guid> VariablesIDFromOwner(VarOwner owner);

    // Clears `dirty` and stops the debounce.
    static void StopSaveTimer();
    // The one-shot debounce timer; its expiry hands SaveManager::Serialize to the main thread.
    static engine::ThreadTimer& SaveTimer();
    // The one-shot longest wait, started by the first write after a hand-over.
    static engine::ThreadTimer& MaxWaitTimer();
};

ENGINE_RECORD(SaveController, Variables, Collections)
