/*
 * Declares the value form of a variable definition, which adds filling, comparison, hashing and
 * conversion to the fields it inherits.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/save/NewVariableInfo.h"

// A forward declaration is enough, and it avoids an include cycle between two classes that convert
// into each other.
class VariableDisk;

// A variable's definition as a value, as the tutorial blocks list the flags they need.
class VariableRev : public NewVariableGenericInfo {
public:
    VariableRev() = default;
    VariableRev(std::string variable, std::string defaultText, PersistentTypeData::TypeData type,
                std::string collection, std::string descriptionText, const engine::Guid& id);

    void AssignValues(std::string collection, std::string variable, std::string defaultText,
                      PersistentTypeData::TypeData type, std::string descriptionText, const engine::Guid& id);

    // Takes the base type, so anything a derived class adds is left out of the comparison.
    bool Equals(const NewVariableGenericInfo& other) const;
    bool operator==(const NewVariableGenericInfo& other) const { return Equals(other); }
    size_t GetHashCode() const;

    explicit operator VariableDisk() const;
};
