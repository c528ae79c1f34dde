#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"

class VariableBase;

// A named group of variable definitions. Only the name and description are authored; the
// name and GUID look-ups are rebuilt from the variable list at every start.
class Collection {
public:
    Collection() = default;
    explicit Collection(std::string name) : nameCollection(std::move(name)) {}
    Collection(std::string name, const std::vector<const VariableBase*>& variables);
    virtual ~Collection() = default;
    Collection(const Collection&) = default;
    Collection& operator=(const Collection&) = default;

    virtual const std::string& Description() const { return description; }

    // Adds every definition's name and GUID as it comes (a repeated name takes the later GUID).
    void AddVarsID(const std::vector<const VariableBase*>& variables);
    // Adds the name and the GUID, each only when not there yet.
    void AddVarID(const VariableBase& variable);

    // The zero GUID for an empty name or one this collection does not hold.
    engine::Guid GetVariableID(std::string_view name) const;
    // Through the store's GUID look-up; null when the collection does not hold it.
    VariableBase* GetVariable(std::string_view name) const;
    VariableBase* GetVariable(const engine::Guid& id) const;
    // In the order the variables were added.
    std::vector<VariableBase*> GetListVariables() const;
    std::vector<VariableBase*> GetVariables() const { return GetListVariables(); }

    bool ContainVariable(const engine::Guid& id) const { return ids_.contains(id); }
    bool ContainVariable(std::string_view name) const { return VarsID.find(name) != VarsID.end(); }
    bool ContainVariable(const VariableBase& variable) const;

    // The editor may change this collection's definitions: not the trash collection, and only
    // when every variable in it was made in the editor.
    bool IsEditable() const;

    bool Equals(const Collection& other) const { return nameCollection == other.nameCollection; }
    bool operator==(const Collection& other) const { return Equals(other); }
    int CompareTo(const Collection& other) const;

    std::string nameCollection;
    std::string description;

    std::map<std::string, engine::Guid, std::less<>> VarsID;
    std::vector<engine::Guid> Vars;

private:
    std::unordered_set<engine::Guid> ids_;
};

ENGINE_RECORD(Collection, nameCollection, description)
