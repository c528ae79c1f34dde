/*
 * Holds the framework's key namespaces with their defaults next to the namespaces of a project,
 * compares the two and writes the key classes as source text. Collections and Vars form the
 * framework side, Namespace and Class the project side, and within each pair the same index means
 * the same namespace. Lookups go from a name to an index and then to the parallel list, with -1 or
 * an empty optional for a miss. UpdateJSON fills a project's gaps from the framework side, while
 * GenerateVarsFile reads the project side only.
 */
#include "qa/keys/VarCheckerData.h"

#include <algorithm>
#include <cstdio>

#include "engine/storage/Resources.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Turns name and default pairs into the two-row form of Vars. Both rows grow together, so they
// have equal length, and the strings are moved out of the by-value argument.
Table MakeTable(std::vector<std::pair<std::string, std::string>> entries) {
    Table table(2);
    for (auto& [name, value] : entries) {
        table[0].push_back(std::move(name));
        table[1].push_back(std::move(value));
    }
    return table;
}

std::vector<std::pair<std::string, std::string>> AdjustDefaults() {
    const char* names[] = {"Token_Android",
                           "Token_IOS",
                           "ItemPurchase_Android",
                           "ItemPurchase_IOS",
                           "AdPlacement_Android",
                           "AdPlacement_IOS",
                           "Level_Android",
                           "Level_IOS",
                           "IAP_Fail_Android",
                           "IAP_Fail_IOS",
                           "IAP_Purchase_Android",
                           "IAP_Purchase_IOS",
                           "Offerwall_AD_Android",
                           "Offerwall_AD_IOS",
                           "Rewarded_AD_Android",
                           "Rewarded_AD_IOS",
                           "FTUE_Android",
                           "FTUE_IOS",
                           "Tutorial_Completed_Android",
                           "Tutorial_Completed_IOS",
                           "Interstitial_Android",
                           "Interstitial_IOS",
                           "Ad_Revenue_Android",
                           "Ad_Revenue_IOS",
                           "Free_Subscription_Android",
                           "Subscription_Purchase_Android",
                           "Free_Subscription_IOS",
                           "Subscription_Purchase_IOS"};
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* name : names) {
        // The two names that begin with Token_ get a default of twelve characters, the other names
        // one of six.
        const bool appToken = std::string_view(name).starts_with("Token_");
        out.emplace_back(name, appToken ? "xxxxxxxxxxxx" : "xxxxxx");
    }
    return out;
}

// Gives the position of the first match, or -1. Callers either test for -1 or hand it to a method
// whose range check refuses it.
template <class List, class T>
int IndexOf(const List& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

VarCheckerDataMember::VarCheckerDataMember(const Table& table) {
    // An empty table leaves both lists empty; row 0 may only be read after this test.
    if (table.empty()) return;
    for (size_t j = 0; j < table[0].size(); ++j) {
        Variable.push_back(table[0][j]);
        // Row 0 sets the length: a short row 1 is padded with empty strings and surplus values are
        // dropped, so both lists end up equally long.
        Value.push_back(table.size() > 1 && j < table[1].size() ? table[1][j] : std::string());
    }
}

// Takes the lists as given without comparing their lengths, which is why readers of Value check
// its size separately.
VarCheckerDataMember::VarCheckerDataMember(std::vector<std::string> names, std::vector<std::string> values)
    : Variable(std::move(names)), Value(std::move(values)) {}

void VarCheckerDataMember::AddVariable(const std::string& name, const std::string& value) {
    // A name already present keeps its current value; this call does not update it.
    if (name.empty() || IndexOf(Variable, name) >= 0) return;
    Variable.push_back(name);
    Value.push_back(value);
}

void VarCheckerDataMember::RemoveVariable(const std::string& name) {
    if (name.empty()) return;
    // An unknown name arrives as -1 and is refused by the range check of the index overload.
    RemoveVariable(IndexOf(Variable, name));
}

void VarCheckerDataMember::RemoveVariable(int index) {
    // The index must exist in both lists, because the two erasures have to remove the same pair;
    // otherwise nothing is removed.
    if (index < 0 || index >= static_cast<int>(Variable.size()) || index >= static_cast<int>(Value.size()))
        return;
    Variable.erase(Variable.begin() + index);
    Value.erase(Value.begin() + index);
}

VarCheckerData::VarCheckerData() {
    comment =
        "//Warning: This script is generated automatically.\n//Any manual modifications will be "
        "overwritten.\n\n";
    // The order here must match the order of the tables in Vars below, since the two are joined by
    // index alone. Firebase, for example, is entry 2 in both.
    Collections = {"", "DuvorOvudoreva", "Firebase", "AdjustKeys"};
    Vars = {
        MakeTable({{"RateURL_IOS", "https://store.example.invalid/app/idxxxxxxxxxx"},
                   {"RateURL_Android", "https://store.example.invalid/details?id=xxx"}}),
        MakeTable({{"ProjectName", "DuvorOvudoreva"},
                   {"DefaultShareText", "#xxx @xxx https://www.example.invalid"},
                   {"Ironsource_IOSNormal", "00000000"},
                   {"Ironsource_AndroidNormal", "00000000"},
                   {"Ironsource_IOSCoppa", "00000000"},
                   {"Ironsource_AndroidCoppa", "00000000"},
                   {"Admob_IOS", "xxxxxxxxxxxxxxxx~xxxxxxxxxx"},
                   {"Admob_Android", "xxxxxxxxxxxxxxxx~xxxxxxxxxx"},
                   {"Project_ID", "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"},
                   {"ShareURL", "www.example.invalid"},
                   {"IDGame", "0"}}),
        MakeTable({{"FirebaseURL", "https://example.invalid"}}),
        MakeTable(AdjustDefaults()),
    };
    // The project side starts as a copy of the framework side, so in a new asset each variable
    // holds its default.
    for (size_t i = 0; i < Collections.size(); ++i) {
        Namespace.push_back(Collections[i]);
        Class.emplace_back(Vars[i]);
    }
}

std::shared_ptr<VarCheckerData> VarCheckerData::Instance() {
    return engine::Resources::Load<VarCheckerData>(AssetPath);
}

int VarCheckerData::NamespaceIndex(std::string_view name) const {
    return IndexOf(Namespace, std::string(name));
}

// Translates a position in the project's list into one in Collections. The two can differ once a
// project has namespaces of its own, so collectionIndex, not namespaceIndex, is the one to use
// with Vars. It is -1 whenever the result is false.
bool VarCheckerData::IsSystemCollection(int namespaceIndex, int& collectionIndex) const {
    collectionIndex = -1;
    if (namespaceIndex < 0 || namespaceIndex >= static_cast<int>(Namespace.size())) return false;
    collectionIndex = IndexOf(Collections, Namespace[namespaceIndex]);
    return collectionIndex >= 0;
}

bool VarCheckerData::IsSystemCollection(std::string_view namespaceName, int& collectionIndex) const {
    collectionIndex = -1;
    const int index = NamespaceIndex(namespaceName);
    return index >= 0 && IsSystemCollection(index, collectionIndex);
}

// Finds the default by the variable's name, so the order of variables in the project does not
// matter. An empty optional means that the framework does not know the variable; an empty string
// means that it does but has no default for it. IsSystemVar relies on that difference.
std::optional<std::string> VarCheckerData::DefaultValue(int namespaceIndex, int variableIndex) const {
    int collection = -1;
    if (!IsSystemCollection(namespaceIndex, collection)) return std::nullopt;
    if (namespaceIndex >= static_cast<int>(Class.size()) || collection >= static_cast<int>(Vars.size()))
        return std::nullopt;
    const auto& member = Class[namespaceIndex];
    if (variableIndex < 0 || variableIndex >= static_cast<int>(member.Variable.size())) return std::nullopt;
    const Table& table = Vars[collection];
    if (table.empty()) return std::nullopt;
    for (size_t j = 0; j < table[0].size(); ++j) {
        if (table[0][j] == member.Variable[variableIndex])
            return table.size() > 1 && j < table[1].size() ? table[1][j] : std::string();
    }
    return std::nullopt;
}

bool VarCheckerData::IsSystemVar(int namespaceIndex, int variableIndex) const {
    return DefaultValue(namespaceIndex, variableIndex).has_value();
}

bool VarCheckerData::IsSystemVar(std::string_view namespaceName, std::string_view variableName) const {
    const int index = NamespaceIndex(namespaceName);
    if (index < 0 || index >= static_cast<int>(Class.size())) return false;
    // A variable that is not found is passed on as -1, which DefaultValue answers with an empty
    // optional, so the result is false.
    return IsSystemVar(index, IndexOf(Class[index].Variable, std::string(variableName)));
}

// Reads the value the project holds now, not the framework default. A name without a matching
// entry in Value counts as not found.
std::optional<std::string> VarCheckerData::GetStativVar(std::string_view namespaceName,
                                                        std::string_view variableName) const {
    const int index = NamespaceIndex(namespaceName);
    if (index < 0 || index >= static_cast<int>(Class.size())) return std::nullopt;
    const auto& member = Class[index];
    const int variable = IndexOf(member.Variable, std::string(variableName));
    if (variable < 0 || variable >= static_cast<int>(member.Value.size())) return std::nullopt;
    return member.Value[variable];
}

// This object supplies the defaults and toCompare is changed in place; the returned JSON describes
// it after the additions. Calling it again with the same defaults adds nothing, as every name is
// then present.
std::string VarCheckerData::UpdateJSON(VarCheckerData& toCompare) const {
    for (size_t i = 0; i < Collections.size() && i < Vars.size(); ++i) {
        const int at = IndexOf(toCompare.Namespace, Collections[i]);
        if (at < 0) {
            // Missing namespaces go to their framework position. If a project lacks only
            // AdjustKeys, entry 3, it is inserted at 3 and the project's own namespaces from there
            // on move back by one. Namespace and Class get the insertion at the same index while
            // their lengths agree.
            const size_t position = std::min(i, toCompare.Namespace.size());
            toCompare.Namespace.insert(toCompare.Namespace.begin() + static_cast<std::ptrdiff_t>(position),
                                       Collections[i]);
            toCompare.Class.insert(toCompare.Class.begin() + static_cast<std::ptrdiff_t>(
                                                                 std::min(position, toCompare.Class.size())),
                                   VarCheckerDataMember(Vars[i]));
            continue;
        }
        // The asset's member of that namespace (where the framework keeps it, at position i).
        if (static_cast<size_t>(at) >= toCompare.Class.size()) continue;
        auto& member = toCompare.Class[static_cast<size_t>(at)];
        const Table& table = Vars[i];
        if (table.empty()) continue;
        for (size_t j = 0; j < table[0].size(); ++j) {
            if (IndexOf(member.Variable, table[0][j]) >= 0) continue;
            const std::string value = table.size() > 1 && j < table[1].size() ? table[1][j] : std::string();
            // A missing variable takes its place from the framework table. Admob_IOS, for example,
            // is entry 6 of its table and goes in at 6, with later entries moving up. The limits
            // keep the insertion inside the list when it is shorter than j, and Value has its own
            // limit because its length may differ.
            const size_t vPos = std::min(j, member.Variable.size());
            member.Variable.insert(member.Variable.begin() + static_cast<std::ptrdiff_t>(vPos), table[0][j]);
            const size_t valPos = std::min(j, member.Value.size());
            member.Value.insert(member.Value.begin() + static_cast<std::ptrdiff_t>(valPos), value);
        }
    }
    return engine::JsonUtility::ToJson(toCompare, true);
}

std::string VarCheckerData::EscapeLiteral(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: without it, bytes from 0x80 up, as in
                // UTF-8 text, would be negative and be taken for control characters. They are
                // copied unchanged instead.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char buffer[8];
                    // A byte of 0x01 becomes a backslash followed by u0001. That is six characters
                    // and the terminator, which fit the eight bytes of the buffer.
                    std::snprintf(buffer, sizeof buffer, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// The first element is the comment text, which contains line breaks of its own; the later elements
// are single lines without a line ending. One variable in a named namespace gives eight elements:
// two for the namespace opening, two for the class opening, the variable, two closing braces and a
// blank.
std::vector<std::string> VarCheckerData::GenerateVarsFile() const {
    std::vector<std::string> lines{comment};
    auto tabs = [](int n) { return std::string(static_cast<size_t>(std::max(n, 0)), '\t'); };
    int depth = 0;
    for (size_t i = 0; i < Namespace.size() && i < Class.size(); ++i) {
        const auto& member = Class[i];
        // A namespace without variables leaves no trace in the output, not even an empty class.
        if (member.Variable.empty()) continue;
        const std::string& name = Namespace[i];
        if (!name.empty()) {
            lines.push_back(tabs(depth) + "namespace " + name);
            lines.push_back("{");
            ++depth;
        }
        lines.push_back(tabs(depth) + "public static class KeysFile");
        lines.push_back(tabs(depth) + "{");
        for (size_t j = 0; j < member.Variable.size(); ++j) {
            const std::string value = j < member.Value.size() ? member.Value[j] : std::string();
            lines.push_back(tabs(depth + 1) + "public static string " + member.Variable[j] + " = \"" +
                            EscapeLiteral(value) + "\";");
        }
        lines.push_back(tabs(depth) + "}");
        if (!name.empty()) {
            // The depth drops before the brace is written so that the brace lines up with its
            // namespace line, and so that the next namespace starts at depth 0 again.
            --depth;
            lines.push_back(tabs(depth) + "}");
        }
        lines.emplace_back();
    }
    return lines;
}
