#pragma once

#include <string>

#include "core/save/PersistentTypeData.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"

class VariableRev;

// A variable's definition as a stand-alone data asset.
class VariableDisk {
public:
    void AssignValues(std::string collection, std::string variable, std::string defaultText,
                      PersistentTypeData::TypeData type, std::string descriptionText, const engine::Guid& id);

    bool operator==(const VariableDisk& other) const = default;

    // The GUID text parsed (a malformed text gives the zero GUID).
    explicit operator VariableRev() const;

    std::string idVariable;
    std::string variableName;
    std::string defaultValue;
    PersistentTypeData::TypeData typeData = PersistentTypeData::TypeData::Int;
    std::string collectionName;
    std::string description;
};

ENGINE_RECORD(VariableDisk, idVariable, variableName, defaultValue, typeData, collectionName, description)
