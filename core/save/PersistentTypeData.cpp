/*
 * Translates type codes to C++ types and to readable names. Both switches have no default branch,
 * so a number cast from stored data that matches no enumerator falls through to the return after
 * the switch. A new enumerator needs a case in each, and in GetEnumFromType.
 */
#include "core/save/PersistentTypeData.h"

std::optional<std::type_index> PersistentTypeData::GetTypeFromEnum(TypeData code) {
    switch (code) {
        case TypeData::Int:
            return std::type_index(typeid(int32_t));
        case TypeData::Float:
            return std::type_index(typeid(float));
        case TypeData::String:
        // Records share the string type, so the way back from type to code is not unique.
        case TypeData::Null:
            return std::type_index(typeid(std::string));
        case TypeData::Bool:
            return std::type_index(typeid(bool));
        case TypeData::DateTime:
            return std::type_index(typeid(engine::DateTime));
        case TypeData::Double:
            return std::type_index(typeid(double));
    }
    return std::nullopt;
}

std::string PersistentTypeData::Name(TypeData code) {
    switch (code) {
        case TypeData::Int:
            return "Int";
        case TypeData::Float:
            return "Float";
        case TypeData::String:
            return "String";
        case TypeData::Bool:
            return "Bool";
        case TypeData::DateTime:
            return "DateTime";
        case TypeData::Double:
            return "Double";
        case TypeData::Null:
            return "Null";
    }
    // Code 7, for example, gives "7".
    return std::to_string(static_cast<int32_t>(code));
}
