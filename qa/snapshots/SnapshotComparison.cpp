/*
 * Compares two saved variable tables, given as JSON text, and turns the differences into JSON.
 * Compare parses both texts with ReadSave, looks up each id of the second table in SaveManager and
 * groups the differing values by collection. ToJson writes such groups with their included flags
 * as they stand at that moment. Nothing is kept between calls, but the result of Compare depends
 * on the variables SaveManager knows when it runs.
 */
#include "qa/snapshots/SnapshotComparison.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "core/save/SaveManager.h"
#include "engine/base/Text.h"

namespace DuvorOvudoreva::Cheats {

// The id is put in lower case so that ids stored here match as plain text whatever case ToString
// uses.
varList::varList(const VariableBase& variable, std::string value1, std::string value2,
                 std::optional<std::string> over, bool isIncluded)
    : idVar(engine::text::ToLowerInvariant(variable.IdVariable().ToString())),
      name(variable.NameVariable()),
      val1(std::move(value1)),
      val2(std::move(value2)),
      overValue(std::move(over)),
      included(isIncluded) {}

// One included variable is enough: flags false, true, false give true. An empty group gives false.
bool snapComparison::GroupIncluded() const {
    for (const auto& variable : variables)
        if (variable.included) return true;
    return false;
}

// On an empty group this has no effect, so GroupIncluded stays false even after passing true.
void snapComparison::SetGroupIncluded(bool value) {
    for (auto& variable : variables) variable.included = value;
}

bool SnapshotComparison::ReadSave(const std::string& text, std::vector<UserVariableBase>& values) {
    values.clear();
    try {
        const auto json = nlohmann::json::parse(text);
        if (!json.is_array()) return false;
        for (const auto& element : json) {
            // Elements that are not objects are skipped without failing the whole table.
            if (!element.is_object()) continue;
            UserVariableBase value;
            if (element.contains("IdVariable") && element["IdVariable"].is_string())
                value.idVariable = element["IdVariable"].get<std::string>();
            // Only a JSON string counts. A number such as 5 leaves the value unset, which Compare
            // then reads as empty text.
            if (element.contains("value") && element["value"].is_string())
                value.value = element["value"].get<std::string>();
            values.push_back(std::move(value));
        }
        return true;
    } catch (const std::exception&) {
        // Malformed text makes the parser throw and ends here, so a failed read leaves an empty
        // list.
        values.clear();
        return false;
    }
}

bool SnapshotComparison::Compare(const std::string& textA, const std::string& textB,
                                 std::vector<snapComparison>& groups) {
    groups.clear();
    std::vector<UserVariableBase> a;
    std::vector<UserVariableBase> b;
    if (!ReadSave(textA, a) || !ReadSave(textB, b)) return false;
    auto record = [&](const VariableBase& variable, std::string v1, std::string v2) {
        snapComparison* group = nullptr;
        // Names are unique among the groups, as a new one is added only when no match is found.
        // The pointer is used at once because a later emplace_back may move the groups.
        for (auto& g : groups)
            if (g.collection == variable.NameCollection()) group = &g;
        if (group == nullptr) group = &groups.emplace_back(variable.NameCollection());
        group->variables.emplace_back(variable, std::move(v1), std::move(v2), std::nullopt, true);
    };
    // Only B's entries are walked, so a variable saved in A alone is not reported.
    for (const auto& entryB : b) {
        engine::Guid id;
        if (!engine::Guid::TryParse(entryB.idVariable, id)) continue;
        VariableBase* variable = SaveManager::GetPersistentVariableBase(id);
        if (variable == nullptr) continue;
        const UserVariableBase* entryA = nullptr;
        for (const auto& candidate : a) {
            engine::Guid other;
            // Ids are compared as parsed values, so differences in letter case do not matter. The
            // first match in A wins.
            if (engine::Guid::TryParse(candidate.idVariable, other) && other == id) {
                entryA = &candidate;
                break;
            }
        }
        const std::string valueB = entryB.value.value_or("");
        // A variable missing from A counts as having its default. With default "0", a B value of
        // "3" is recorded as "0" to "3", and a B value of "0" is not recorded.
        if (entryA != nullptr) {
            const std::string valueA = entryA->value.value_or("");
            if (valueA != valueB) record(*variable, valueA, valueB);
        } else if (variable->DefaultValue() != valueB) {
            record(*variable, variable->DefaultValue(), valueB);
        }
    }
    return true;
}

std::string SnapshotComparison::ToJson(const std::vector<snapComparison>& groups) {
    // ordered_json keeps keys in the order they are added, so the assignments below fix the layout
    // of the output.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& group : groups) {
        nlohmann::ordered_json variables = nlohmann::ordered_json::array();
        for (const auto& v : group.variables) {
            nlohmann::ordered_json item;
            item["idVar"] = v.idVar;
            item["name"] = v.name;
            item["val1"] = v.val1;
            item["val2"] = v.val2;
            // Null stands for no override, which keeps it distinct from an override with empty
            // text.
            item["overValue"] =
                v.overValue ? nlohmann::ordered_json(*v.overValue) : nlohmann::ordered_json(nullptr);
            item["included"] = v.included;
            variables.push_back(std::move(item));
        }
        nlohmann::ordered_json object;
        object["collection"] = group.collection;
        object["variables"] = std::move(variables);
        object["GroupIncluded"] = group.GroupIncluded();
        array.push_back(std::move(object));
    }
    return array.dump();
}

}  // namespace DuvorOvudoreva::Cheats
