#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonUtility.h"

// One namespace of the key generator: variable names and their values, side by side.
struct VarCheckerDataMember {
    std::vector<std::string> Variable;
    std::vector<std::string> Value;

    VarCheckerDataMember() = default;
    // A two-row table: row 0 the names, row 1 the values (a missing value reads as empty).
    explicit VarCheckerDataMember(const std::vector<std::vector<std::string>>& table);
    VarCheckerDataMember(std::vector<std::string> names, std::vector<std::string> values);

    // Appended unless the name is empty or present.
    void AddVariable(const std::string& name, const std::string& value);
    void RemoveVariable(const std::string& name);
    void RemoveVariable(int index);
};
ENGINE_RECORD(VarCheckerDataMember, Variable, Value)

// The key generator's data asset ("VarCheckerData"): the framework's key namespaces with their
// default variables, the namespaces a project holds, and the generated source of the key classes.
// The framework defaults here are placeholders: the real values are settings of the project.
class VarCheckerData {
public:
    static constexpr const char* AssetPath = "VarCheckerData";

    std::string comment;
    std::vector<std::string> Collections;
    // Parallel to Collections: two rows per namespace, names then defaults.
    std::vector<std::vector<std::vector<std::string>>> Vars;
    std::vector<std::string> Namespace;
    std::vector<VarCheckerDataMember> Class;

    // A new asset: the framework defaults, every framework namespace listed once.
    VarCheckerData();

    // The loaded asset; null when the resources hold none.
    static std::shared_ptr<VarCheckerData> Instance();

    bool IsSystemCollection(int namespaceIndex, int& collectionIndex) const;
    bool IsSystemCollection(std::string_view namespaceName, int& collectionIndex) const;
    bool IsSystemVar(int namespaceIndex, int variableIndex) const;
    bool IsSystemVar(std::string_view namespaceName, std::string_view variableName) const;
    std::optional<std::string> DefaultValue(int namespaceIndex, int variableIndex) const;
    std::optional<std::string> GetStativVar(std::string_view namespaceName,
                                            std::string_view variableName) const;

    // Adds the framework namespaces and variables `toCompare` lacks; values it changed stay.
    std::string UpdateJSON(VarCheckerData& toCompare) const;
    // The generated source, line by line. Values are written as escaped string literals, so a
    // quote or a line break in a setting can never end the literal early.
    std::vector<std::string> GenerateVarsFile() const;

    static std::string EscapeLiteral(std::string_view value);

private:
    int NamespaceIndex(std::string_view name) const;
};
ENGINE_RECORD(VarCheckerData, comment, Collections, Vars, Namespace, Class)
