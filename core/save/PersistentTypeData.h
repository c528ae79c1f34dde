#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/base/DateTime.h"

// The type codes of persistent variables. The numbers are stored in the definition asset, so
// they never change.
class PersistentTypeData {
public:
    enum class TypeData : int32_t {
        Int = 0,
        Float = 1,
        String = 2,
        Bool = 3,
        DateTime = 4,
        Double = 5,
        Null = 99,  // a data record, saved as one JSON object
    };

    // Decided by the static type alone: the six plain types have their own code, everything
    // else is a record.
    template <class T>
    static constexpr TypeData GetEnumFromType() {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, int32_t>) {
            return TypeData::Int;
        } else if constexpr (std::is_same_v<U, float>) {
            return TypeData::Float;
        } else if constexpr (std::is_same_v<U, std::string>) {
            return TypeData::String;
        } else if constexpr (std::is_same_v<U, bool>) {
            return TypeData::Bool;
        } else if constexpr (std::is_same_v<U, engine::DateTime>) {
            return TypeData::DateTime;
        } else if constexpr (std::is_same_v<U, double>) {
            return TypeData::Double;
        } else {
            return TypeData::Null;
        }
    }

    // The value type of a code; records are held as text. Unknown codes have none.
    static std::optional<std::type_index> GetTypeFromEnum(TypeData code);

    // The enumerator's name ("Int", "Null"), or the number for a code the asset made up.
    static std::string Name(TypeData code);
};
