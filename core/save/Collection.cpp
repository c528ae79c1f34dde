/*
 * Keeps a group of variables as a name map, an ordered GUID list and a GUID set for quick
 * membership tests, which the add methods fill together. Look-ups resolve a GUID here, then ask
 * the SaveController for the object, so without a store they give null or an empty list.
 */
#include "core/save/Collection.h"

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "core/save/VariableBase.h"

Collection::Collection(std::string name, const std::vector<const VariableBase*>& variables)
    : nameCollection(std::move(name)) {
    AddVarsID(variables);
}

void Collection::AddVarsID(const std::vector<const VariableBase*>& variables) {
    for (const VariableBase* variable : variables) {
        if (variable == nullptr) continue;
        // When a name repeats with another GUID, the name now leads to the later one, but the
        // earlier stays in Vars and ids_.
        VarsID.insert_or_assign(variable->NameVariable(), variable->IdVariable());
        Vars.push_back(variable->IdVariable());
        ids_.insert(variable->IdVariable());
    }
}

void Collection::AddVarID(const VariableBase& variable) {
    // Unlike AddVarsID, the first GUID keeps the name. The two checks are independent, so a known
    // name with a new GUID still adds that GUID.
    VarsID.try_emplace(variable.NameVariable(), variable.IdVariable());
    if (ids_.insert(variable.IdVariable()).second) Vars.push_back(variable.IdVariable());
}

engine::Guid Collection::GetVariableID(std::string_view name) const {
    if (name.empty()) return engine::Guid::Empty;
    auto it = VarsID.find(name);
    return it == VarsID.end() ? engine::Guid::Empty : it->second;
}

VariableBase* Collection::GetVariable(std::string_view name) const {
    auto it = VarsID.find(name);
    if (it == VarsID.end()) return nullptr;
    return GetVariable(it->second);
}

VariableBase* Collection::GetVariable(const engine::Guid& id) const {
    // A GUID the store knows but this collection does not hold gives null.
    if (!ContainVariable(id)) return nullptr;
    SaveController* store = DuvorOvudoreva::SaveManager::SaveScritableFile();
    return store == nullptr ? nullptr : store->GetVariable(id);
}

std::vector<VariableBase*> Collection::GetListVariables() const {
    std::vector<VariableBase*> list;
    list.reserve(Vars.size());
    SaveController* store = DuvorOvudoreva::SaveManager::SaveScritableFile();
    if (store == nullptr) return list;
    for (const auto& id : Vars)
        if (VariableBase* variable = store->GetVariable(id)) list.push_back(variable);
    return list;
}

bool Collection::ContainVariable(const VariableBase& variable) const {
    return ContainVariable(variable.IdVariable());
}

bool Collection::IsEditable() const {
    if (nameCollection == DuvorOvudoreva::SaveManager::idToDelete) return false;
    // GUIDs the store cannot resolve are left out of this list, so they do not block editing, and
    // an empty collection counts as editable.
    for (const VariableBase* variable : GetListVariables())
        if (variable->Owner() != VarOwner::SaveManagerGUI) return false;
    return true;
}

int Collection::CompareTo(const Collection& other) const {
    const int c = nameCollection.compare(other.nameCollection);
    // compare() promises only a sign, so the result is reduced to -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
