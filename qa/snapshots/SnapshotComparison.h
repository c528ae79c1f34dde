#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/save/UserVariableBase.h"
#include "core/save/VariableBase.h"

namespace DuvorOvudoreva::Cheats {

// One compared variable.
struct varList {
    varList() = default;
    varList(const VariableBase& variable, std::string value1, std::string value2,
            std::optional<std::string> over, bool isIncluded);

    std::string idVar;
    std::string name;
    std::string val1;
    std::string val2;
    std::optional<std::string> overValue;
    bool included = false;
};

// The compared variables of one collection.
struct snapComparison {
    explicit snapComparison(std::string collectionName = {}, std::vector<varList> list = {})
        : collection(std::move(collectionName)), variables(std::move(list)) {}

    bool GroupIncluded() const;
    void SetGroupIncluded(bool value);

    std::string collection;
    std::vector<varList> variables;
};

class SnapshotComparison {
public:
    // The variables whose values differ from A to B, grouped by collection (B's order).
    // False when either text is not a saved table.
    static bool Compare(const std::string& textA, const std::string& textB,
                        std::vector<snapComparison>& groups);
    static std::string ToJson(const std::vector<snapComparison>& groups);
    static bool ReadSave(const std::string& text, std::vector<UserVariableBase>& values);
};

}  // namespace DuvorOvudoreva::Cheats
