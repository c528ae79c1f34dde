/*
 * Holds a table of texts: keys names the columns, parameters holds the rows, and Column turns a
 * name into a position within a row. Rows may be shorter than the header, so reads check the
 * length and writes extend the row.
 */
#include "presentation/localisation/ParametersObject.h"

#include <algorithm>

namespace Lexicana {

void ParametersObject::AddHeaderParameters(const std::vector<std::string>& names) {
    keys.insert(keys.end(), names.begin(), names.end());
}

void ParametersObject::AddParameters(const std::vector<std::string>& row) { parameters.emplace_back(row); }

// When a name appears twice in the header, the first column wins.
std::optional<size_t> ParametersObject::Column(std::string_view key) const {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) return std::nullopt;
    return static_cast<size_t>(it - keys.begin());
}

void ParametersObject::assignParameter(int32_t index, std::string_view key, std::string parameter) {
    const auto column = Column(key);
    if (!column || index < 0 || static_cast<size_t>(index) >= parameters.size()) return;
    auto& row = parameters[static_cast<size_t>(index)].parameters;
    // Writing column 4 of a row with 2 cells grows it to 5, leaving cells 2 and 3 empty.
    if (row.size() <= *column) row.resize(*column + 1);
    row[*column] = std::move(parameter);
}

const std::vector<std::string>* ParametersObject::GetParameters(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= parameters.size()) return nullptr;
    return &parameters[static_cast<size_t>(index)].parameters;
}

std::optional<std::string> ParametersObject::GetParameter(int32_t index, std::string_view key) const {
    const auto column = Column(key);
    const auto* row = GetParameters(index);
    // An empty cell reads the same as an unknown key, a bad index or a short row.
    if (!column || row == nullptr || *column >= row->size() || (*row)[*column].empty()) return std::nullopt;
    return (*row)[*column];
}

}  // namespace Lexicana
