#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonUtility.h"

// Per-key parameters: a header of parameter names and one row of values per text key, in key
// order. As an asset: data/Lexicana/Parameters.json.
namespace Lexicana {

class ParametersObject {
public:
    struct ParameterObject {
        std::vector<std::string> parameters;
        ParameterObject() = default;
        explicit ParameterObject(std::vector<std::string> values) : parameters(std::move(values)) {}
    };

    std::vector<std::string> keys;
    std::vector<ParameterObject> parameters;

    void AddHeaderParameters(const std::vector<std::string>& names);
    void AddParameters(const std::vector<std::string>& row);
    // Sets column `key` of row `index` when the header holds it; does nothing otherwise.
    void assignParameter(int32_t index, std::string_view key, std::string parameter);
    // The row, or null past the end.
    const std::vector<std::string>* GetParameters(int32_t index) const;
    // The row's value in column `key`; nothing when the header lacks it or the value is empty.
    std::optional<std::string> GetParameter(int32_t index, std::string_view key) const;

private:
    std::optional<size_t> Column(std::string_view key) const;
};
ENGINE_RECORD(ParametersObject::ParameterObject, parameters)
ENGINE_RECORD(ParametersObject, keys, parameters)

}  // namespace Lexicana
