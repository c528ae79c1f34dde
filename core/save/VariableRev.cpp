/*
 * Implements the value form of a variable definition, which keeps its GUID parsed where the asset
 * form keeps text. The constructor hands its work to AssignValues, and the conversion to
 * VariableDisk passes the same six fields on, with the GUID turned back into text there.
 */
#include "core/save/VariableRev.h"

#include <functional>

#include "core/save/VariableDisk.h"

VariableRev::VariableRev(std::string variable, std::string defaultText, PersistentTypeData::TypeData type,
                         std::string collection, std::string descriptionText, const engine::Guid& id) {
    // The two parameter lists differ in order, and four of the values are strings, so a swapped
    // pair would still compile.
    AssignValues(std::move(collection), std::move(variable), std::move(defaultText), type,
                 std::move(descriptionText), id);
}

void VariableRev::AssignValues(std::string collection, std::string variable, std::string defaultText,
                               PersistentTypeData::TypeData type, std::string descriptionText,
                               const engine::Guid& id) {
    collectionName = std::move(collection);
    variableName = std::move(variable);
    defValueString = std::move(defaultText);
    typeData = type;
    description = std::move(descriptionText);
    idVariable = id;
}

bool VariableRev::Equals(const NewVariableGenericInfo& other) const {
    // GUIDs are compared parsed, so the letter case of their source text does not matter, unlike
    // in VariableBase::Equals.
    return idVariable == other.idVariable && variableName == other.variableName &&
           defValueString == other.defValueString && typeData == other.typeData &&
           collectionName == other.collectionName && description == other.description;
}

size_t VariableRev::GetHashCode() const {
    // Covers the six fields of Equals; a field mixed in here but not compared there would give
    // equal values different hashes.
    size_t hash = 17;
    auto mix = [&hash](size_t h) { hash = hash * 31 + h; };
    mix(idVariable.Hash());
    mix(std::hash<std::string>{}(variableName));
    mix(std::hash<std::string>{}(defValueString));
    mix(std::hash<int32_t>{}(static_cast<int32_t>(typeData)));
    mix(std::hash<std::string>{}(collectionName));
    mix(std::hash<std::string>{}(description));
    return hash;
}

VariableRev::operator VariableDisk() const {
    VariableDisk disk;
    disk.AssignValues(collectionName, variableName, defValueString, typeData, description, idVariable);
    return disk;
}
